/*
 * Checks how cPrinters lists a computer's queues and reads the settings of one queue into its
 * public fields. open() replaces the object with one for the chosen computer, and read() then
 * fills it; without open() it has no computer. The fields belong to the object, not to one read,
 * so tests that read two queues in a row show that nothing of the first survives.
 */
#include "printers/cPrinters.h"
#include "PrintersFixture.h"
#include "directory/IADs.h"

using namespace printerstest;

namespace {

class Printers : public PrintersFixture {
  protected:
    void open(const char* computerName) { printers = cPrinters(choiceOf(computerName)); }
    void read(const char* queue) {
        printers.PrinterInfo(domain, "FS01", QString::fromUtf8(queue), false);
    }
    cPrinters printers;
};

TEST_F(Printers, ListsTheQueuesOfTheHandedComputerOnly) {
    open("FS01");
    list.AddItem("left over");
    // The call names WS01 but the list is that of FS01, because the computer comes from the choice
    // given to the constructor. Further down the two names are swapped.
    printers.EnumPrinters(list, domain, "WS01", false);
    // Sorted by name; the network holds them as Laser, Plotter, Door.
    EXPECT_EQ(list.items, (QStringList{"Door", "Laser", "Plotter"}));

    open("WS01");
    printers.EnumPrinters(list, domain, "FS01", false);
    EXPECT_TRUE(list.items.isEmpty());
}

TEST_F(Printers, WithoutAComputerTheListStaysEmptyAndSaysSo) {
    list.AddItem("left over");
    ui.expectMessage("Could not get the computer object for the computer, FS01");
    printers.EnumPrinters(list, domain, "FS01", false);
    EXPECT_TRUE(list.items.isEmpty());
}

TEST_F(Printers, ReadsEverySettingOfAQueue) {
    open("FS01");
    // The queue is found in any case, and PrintQueueName then holds its own spelling, Laser.
    read("laser");
    EXPECT_EQ(printers.PrintQueueName, "Laser");
    EXPECT_EQ(printers.PrintQueueDesc, "Sales laser");
    EXPECT_EQ(printers.PrintQueuePath, "\\\\FS01\\Laser");
    EXPECT_EQ(printers.ADsPath, "WinNT://SALES/FS01/Laser");
    EXPECT_EQ(printers.ADsClass, "PrintQueue");
    EXPECT_EQ(printers.PrintStatus, 1024);
    EXPECT_EQ(printers.PrintStatusText, "The printer is currently printing.");
    EXPECT_EQ(printers.BannerPage, "C:\\WINNT\\system32\\sysprint.sep");
    EXPECT_EQ(printers.Location, "1st floor");
    EXPECT_EQ(printers.Model, "LaserWriter 16/600");
    EXPECT_EQ(printers.PrintDevices, "LPT1:");
    EXPECT_EQ(printers.PrintProcessor, "WinPrint");
    EXPECT_EQ(printers.PrintDataType, "RAW");
    EXPECT_EQ(printers.Priority, 2);
    EXPECT_EQ(printers.DefaultJobPriority, 3);
    // The queue's hours are times of day, midnight included.
    EXPECT_EQ(printers.StartTime, "00:00:00");
    EXPECT_EQ(printers.UntilTime, "18:30:00");
}

// Plotter comes after Door, so its 0 also shows that 4194304 was not kept. The network gives
// Plotter status 8 but denies reading it.
TEST_F(Printers, StatusSentenceOfEachQueue) {
    open("FS01");
    const std::tuple<const char*, int32_t, const char*> cases[] = {
        {"Laser", 1024, "The printer is currently printing."},
        {"Door", 4194304, "The printer door is open'"},
        // A status that cannot be read stays 0 and reads as no problems.
        {"Plotter", 0, "The printer has no problems."},
    };
    for (const auto& [queue, status, text] : cases) {
        read(queue);
        EXPECT_EQ(printers.PrintStatus, status) << queue;
        EXPECT_EQ(printers.PrintStatusText, QString::fromUtf8(text)) << queue;
    }
}

TEST_F(Printers, UnreadablePropertiesStayEmptyAndTheRestIsRead) {
    open("FS01");
    read("Laser");
    // Laser sets the print processor, data type, start time and priority that Plotter lacks, so a
    // value carried over would show.
    read("Plotter");
    EXPECT_EQ(printers.PrintQueueDesc, "Plans");
    EXPECT_EQ(printers.PrintQueuePath, "\\\\FS01\\Plotter");
    // Several devices have no single text; absent settings are not carried over from Laser.
    EXPECT_EQ(printers.PrintDevices, QString());
    EXPECT_EQ(printers.PrintProcessor, QString());
    EXPECT_EQ(printers.PrintDataType, QString());
    EXPECT_EQ(printers.StartTime, QString());
    EXPECT_EQ(printers.Priority, 0);
}

TEST_F(Printers, AQueueThatCannotBeBoundLeavesTheFieldsClearedWithoutAMessage) {
    open("FS01");
    read("Laser");
    read("Gone");
    // The name asked for is kept even though binding fails. The status sentence stays empty
    // although the status is 0, unlike that of a bound queue whose status cannot be read.
    EXPECT_EQ(printers.PrintQueueName, "Gone");
    for (const QString* field :
         {&printers.PrintQueueDesc, &printers.PrintQueuePath, &printers.ADsPath, &printers.ADsClass,
          &printers.PrintStatusText, &printers.BannerPage, &printers.Location, &printers.Model,
          &printers.PrintDevices, &printers.PrintProcessor, &printers.StartTime,
          &printers.UntilTime, &printers.PrintDataType})
        EXPECT_EQ(*field, QString());
    EXPECT_EQ(printers.PrintStatus, 0);
    EXPECT_EQ(printers.Priority, 0);
    EXPECT_EQ(printers.DefaultJobPriority, 0);

    // Nor does a window without a computer get one from here.
    cPrinters unbound;
    unbound.PrinterInfo(domain, "FS01", "Laser", false);
    EXPECT_EQ(unbound.PrintQueueName, "Laser");
    EXPECT_EQ(unbound.PrintStatusText, QString());
}

}  // namespace
