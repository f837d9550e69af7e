/*
 * Gives callers named C++ members in place of property strings. A view is built from an ObjectPtr
 * and refuses null; from then on a getter ends in GetProperty, a setter in PutProperty and a named
 * method in Invoke on that object. Views keep no values of their own, so a read asks the object
 * again, and copies of a view act on the same object. The container view differs: it calls IADs
 * members directly and checks at construction that the object is a container.
 */
#pragma once
// The typed interfaces the program uses, as thin views over an IADs: each member is the
// automation property or method of the same name, called by name on the object, so a
// backend implements every member once, by name.
#include "directory/IADs.h"

namespace directory {

// Base of the views. Its constructor tests only for null, so choosing the view that suits the
// object is up to the caller. Members are const because they change the object and not the view's
// pointer.
class View {
  public:
    // Throws E_POINTER for a null object; explicit, so a pointer does not turn into a view
    // unasked.
    explicit View(ObjectPtr object);
    const ObjectPtr& object() const { return m_object; }
    // Reaches IADs members that a view does not wrap, for example view->IsContainer().
    IADs* operator->() const { return m_object.get(); }

  protected:
    // These three helpers take Latin-1 names and let a DirError from the object pass through to
    // the caller.
    Variant get(const char* name) const;
    void put(const char* name, const Variant& value) const;
    Variant call(const char* name, const VariantList& args = {}) const;

  private:
    ObjectPtr m_object;
};

// The name serves twice: DW_PROPERTY(Description) makes Description() and setDescription(value),
// and #Name passes the text "Description" to get and put. Renaming a member here therefore changes
// which property is asked for.
#define DW_PROPERTY(Name)                        \
    Variant Name() const {                       \
        return get(#Name);                       \
    }                                            \
    void set##Name(const Variant& value) const { \
        put(#Name, value);                       \
    }
// Leaves out the setter, so a write through the view does not compile.
#define DW_READONLY(Name)  \
    Variant Name() const { \
        return get(#Name); \
    }

// A container. Collections (Members, Sessions, PrintJobs ...) come back as an object in a
// Variant and are walked with children(value.toObject()).
class IADsContainer : public View {
  public:
    // Throws E_POINTER for null first, then E_NOINTERFACE when IsContainer() is false.
    explicit IADsContainer(ObjectPtr object);
    QStringList Filter() const { return object()->Filter(); }
    void setFilter(const QStringList& classes) const { object()->SetFilter(classes); }
    ObjectPtr GetObject(const QString& cls, const QString& name) const;
    ObjectPtr Create(const QString& cls, const QString& name) const;
    void Delete(const QString& cls, const QString& name) const;
    ObjectPtr MoveHere(const QString& sourcePath, const QString& newName) const;
    Children children() const { return Children(object()); }
};

class IADsUser : public View {
  public:
    using View::View;
    DW_PROPERTY(AccountDisabled)
    DW_PROPERTY(AccountExpirationDate)
    DW_READONLY(BadLoginCount)
    DW_PROPERTY(Description)
    DW_PROPERTY(FullName)
    DW_PROPERTY(HomeDirectory)
    DW_PROPERTY(IsAccountLocked)
    DW_READONLY(LastLogin)
    DW_READONLY(LastLogoff)
    DW_PROPERTY(LoginHours)
    DW_PROPERTY(LoginScript)
    DW_PROPERTY(MaxStorage)
    DW_PROPERTY(PasswordExpirationDate)
    DW_READONLY(PasswordLastChanged)
    DW_PROPERTY(PasswordMinimumLength)
    DW_PROPERTY(PasswordRequired)
    DW_PROPERTY(Profile)
    Variant Groups() const { return call("Groups"); }
    void SetPassword(const QString& password) const { call("SetPassword", {password}); }
    // Arguments go by position, so the old password must stay first.
    void ChangePassword(const QString& oldPassword, const QString& newPassword) const {
        call("ChangePassword", {oldPassword, newPassword});
    }
};

class IADsGroup : public View {
  public:
    using View::View;
    DW_PROPERTY(Description)
    Variant Members() const { return call("Members"); }
    // toBool() decides the answer: an Empty result reads as false, while Null throws.
    bool IsMember(const QString& path) const { return call("IsMember", {path}).toBool(); }
    void Add(const QString& path) const { call("Add", {path}); }
    void Remove(const QString& path) const { call("Remove", {path}); }
};

// Offers properties only; to walk a computer's children, wrap the same object in an IADsContainer.
class IADsComputer : public View {
  public:
    using View::View;
    DW_READONLY(ComputerID)
    DW_PROPERTY(Department)
    DW_PROPERTY(Description)
    DW_PROPERTY(Division)
    DW_PROPERTY(Location)
    DW_PROPERTY(MemorySize)
    DW_PROPERTY(Model)
    DW_PROPERTY(NetAddresses)
    DW_PROPERTY(OperatingSystem)
    DW_PROPERTY(OperatingSystemVersion)
    DW_PROPERTY(Owner)
    DW_PROPERTY(PrimaryUser)
    DW_PROPERTY(Processor)
    DW_PROPERTY(ProcessorCount)
    DW_PROPERTY(Role)
    DW_READONLY(Site)
    DW_PROPERTY(StorageCapacity)
};

class IADsService : public View {
  public:
    using View::View;
    DW_PROPERTY(HostComputer)
    DW_PROPERTY(DisplayName)
    DW_PROPERTY(Version)
    DW_PROPERTY(ServiceType)
    DW_PROPERTY(StartType)
    DW_PROPERTY(Path)
    DW_PROPERTY(StartupParameters)
    DW_PROPERTY(ErrorControl)
    DW_PROPERTY(LoadOrderGroup)
    DW_PROPERTY(ServiceAccountName)
    DW_PROPERTY(ServiceAccountPath)
    DW_PROPERTY(Dependencies)
    DW_READONLY(Status)
    void Start() const { call("Start"); }
    // The result of the call is dropped; Status is a separate read.
    void Stop() const { call("Stop"); }
    void Pause() const { call("Pause"); }
    void Continue() const { call("Continue"); }
};

// Builds on the service view, so Start, Stop and the service's properties can be reached from here
// too.
class IADsFileService : public IADsService {
  public:
    using IADsService::IADsService;
    DW_PROPERTY(MaxUserCount)
    Variant Sessions() const { return call("Sessions"); }
    Variant Resources() const { return call("Resources"); }
};

class IADsFileShare : public View {
  public:
    using View::View;
    DW_READONLY(CurrentUserCount)
    DW_PROPERTY(Description)
    DW_PROPERTY(HostComputer)
    DW_PROPERTY(Path)
    DW_PROPERTY(MaxUserCount)
};

// Read-only throughout: the view has no setter for a session.
class IADsSession : public View {
  public:
    using View::View;
    DW_READONLY(User)
    DW_READONLY(UserPath)
    DW_READONLY(Computer)
    DW_READONLY(ComputerPath)
    DW_READONLY(ConnectTime)
    DW_READONLY(IdleTime)
};

class IADsResource : public View {
  public:
    using View::View;
    DW_READONLY(User)
    DW_READONLY(UserPath)
    DW_READONLY(Path)
    DW_READONLY(LockCount)
};

class IADsPrintQueue : public View {
  public:
    using View::View;
    DW_PROPERTY(PrinterPath)
    DW_PROPERTY(Model)
    DW_PROPERTY(Datatype)
    DW_PROPERTY(PrintProcessor)
    DW_PROPERTY(Description)
    DW_PROPERTY(Location)
    DW_PROPERTY(StartTime)
    DW_PROPERTY(UntilTime)
    DW_PROPERTY(DefaultJobPriority)
    DW_PROPERTY(Priority)
    DW_PROPERTY(BannerPage)
    DW_PROPERTY(PrintDevices)
    DW_PROPERTY(NetAddresses)
    DW_READONLY(Status)
    Variant PrintJobs() const { return call("PrintJobs"); }
    void Pause() const { call("Pause"); }
    void Resume() const { call("Resume"); }
    void Purge() const { call("Purge"); }
};

// The user, size and progress of a job are read-only, while Priority, Position and the notify
// properties have setters.
class IADsPrintJob : public View {
  public:
    using View::View;
    DW_READONLY(HostPrintQueue)
    DW_READONLY(User)
    DW_READONLY(UserPath)
    DW_READONLY(TimeSubmitted)
    DW_READONLY(TotalPages)
    DW_READONLY(Size)
    DW_PROPERTY(Description)
    DW_PROPERTY(Priority)
    DW_PROPERTY(StartTime)
    DW_PROPERTY(UntilTime)
    DW_PROPERTY(Notify)
    DW_PROPERTY(NotifyPath)
    DW_READONLY(Status)
    DW_READONLY(TimeElapsed)
    DW_READONLY(PagesPrinted)
    DW_PROPERTY(Position)
};

// Schema objects.
class IADsClass : public View {
  public:
    using View::View;
    // Values come back as plain Variants; toList() reads a lone value as a list of one and Empty
    // as an empty list, which suits MandatoryProperties and its like.
    DW_READONLY(PrimaryInterface)
    DW_READONLY(CLSID)
    DW_READONLY(Abstract)
    DW_READONLY(Container)
    DW_READONLY(Containment)
    DW_READONLY(MandatoryProperties)
    DW_READONLY(OptionalProperties)
    DW_READONLY(NamingProperties)
    DW_READONLY(DerivedFrom)
};

class IADsProperty : public View {
  public:
    using View::View;
    DW_READONLY(Syntax)
    DW_READONLY(MaxRange)
    DW_READONLY(MinRange)
    DW_READONLY(MultiValued)
};

#undef DW_PROPERTY
#undef DW_READONLY

}  // namespace directory
