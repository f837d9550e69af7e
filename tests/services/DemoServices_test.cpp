/*
 * Walks each computer of each domain in the demo network and gathers the codes and shapes its
 * services report, then checks that the wanted ones all occurred. Seen collects the values over
 * the whole walk, while the display names are kept for one computer at a time. Nothing is asserted
 * during the walk, so a value may come from any service on any computer. The TestNetwork must
 * exist before the first ADsGetObject and stay alive until the walk ends.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "directory/Binding.h"
#include "directory/Tolerant.h"
#include "directory/TypedViews.h"
#include "support/TestNetwork.h"

using namespace directory;

namespace {

// Runs one read under a Tolerant of its own. An insert inside the read happens only once the value
// has been fetched and converted, so a read that fails adds nothing.
template <typename Read>
void tryRead(Read&& read) {
    Tolerant().run(std::forward<Read>(read));
}

struct Seen {
    QSet<int32_t> states, startTypes, serviceTypes, errorControls;
    bool dependencyList = false;
    bool dependencyText = false;
    bool computerWithoutServices = false;
    bool sharedDisplayName = false;

    void add(const ObjectPtr& service) {
        IADsService view(service);
        tryRead([&] { states.insert(service->GetProperty("Status").toInt32()); });
        tryRead([&] { startTypes.insert(view.StartType().toInt32()); });
        tryRead([&] { serviceTypes.insert(view.ServiceType().toInt32()); });
        tryRead([&] { errorControls.insert(view.ErrorControl().toInt32()); });
        tryRead([&] {
            const Variant deps = view.Dependencies();
            dependencyText |= deps.kind() == Variant::Kind::Text;
            // Only a list of two or more entries counts as the list shape; an empty or single one
            // does not set the flag.
            dependencyList |= deps.kind() == Variant::Kind::List && deps.toList().size() > 1;
        });
    }
};

// Asks only that the wanted values are there and lets others pass, so the test checks the set
// sizes separately.
bool covers(const QSet<int32_t>& seen, std::initializer_list<int32_t> wanted) {
    for (int32_t value : wanted)
        if (!seen.contains(value)) return false;
    return true;
}

}  // namespace

// The demo network shows every text the Services window can give somewhere.
TEST(DemoServices, EveryCodeAndShapeOccurs) {
    testsupport::TestNetwork net = testsupport::TestNetwork::demo();
    Seen seen;
    for (const ObjectPtr& domain : children(ADsGetObject("WinNT:"))) {
        domain->SetFilter({"Computer"});
        for (const ObjectPtr& computer : children(domain)) {
            ObjectPtr container = ADsGetObject(computer->ADsPath());
            container->SetFilter({"Service"});
            QSet<QString> displayNames;
            for (const ObjectPtr& service : children(container)) {
                seen.add(service);
                QString display;
                tryRead([&] { display = IADsService(service).DisplayName().toText(); });
                // Looked up before it is inserted, or each name would count as shared with itself.
                // The set starts empty for each computer, so equal names on two computers do not
                // count.
                seen.sharedDisplayName |= displayNames.contains(display);
                displayNames.insert(display);
            }
            // Each service inserts a name, even an empty one, so the set stays empty only when the
            // computer lists no service.
            seen.computerWithoutServices |= displayNames.isEmpty();
        }
    }
    EXPECT_TRUE(covers(seen.states, {0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(covers(seen.startTypes, {0, 1, 2, 3, 4}));
    // The ten listed service types and one that is not.
    EXPECT_TRUE(covers(seen.serviceTypes, {1, 2, 4, 8, 16, 32, 48, 256, 272, 288}));
    EXPECT_GT(seen.serviceTypes.size(), 10);
    EXPECT_TRUE(covers(seen.errorControls, {0, 1, 2, 3}));
    // Four values are required above, so a larger set proves that an unlisted one occurs too.
    EXPECT_GT(seen.errorControls.size(), 4);
    EXPECT_TRUE(seen.dependencyList);
    EXPECT_TRUE(seen.dependencyText);
    EXPECT_TRUE(seen.computerWithoutServices);
    EXPECT_TRUE(seen.sharedDisplayName);
}
