#pragma once
// The part every object of the embedded network shares, whichever namespace shows it: its
// stored row, the property cache (Put changes only the cache, SetInfo writes it in one
// transaction, GetInfo reloads). The namespace views derive from it and name, find and
// create objects their own way.
#include <memory>
#include <optional>

#include "platform/adsi/MemberTables.h"
#include "platform/adsi/embedded/Attributes.h"
#include "platform/adsi/embedded/FilteredObject.h"
#include "platform/adsi/embedded/Store.h"

namespace platform::embedded {

class Network;

class StoredObject : public FilteredObject, public adsi::AttributeAccess {
  public:
    StoredObject(std::shared_ptr<Network> net, ObjectRow row, bool isNew);
    // An object of a listing, whose row came with the texts of some fields deferred.
    StoredObject(std::shared_ptr<Network> net, ObjectRow row, DeferredTexts deferred);

    const ObjectRow& row() const { return rowWith(DeferredTexts::kAll); }
    // The row with at least the texts of the fields given (DeferredTexts::Field) decoded,
    // and every field that is never deferred: what a listing's reader asks for costs no more.
    const ObjectRow& rowWith(uint8_t fields) const {
        if (m_deferred.pending() & fields) m_deferred.decodeInto(fields, m_row);
        return m_row;
    }
    bool isNew() const { return m_new; }
    Network& net() const { return *m_net; }
    const std::shared_ptr<Network>& netPtr() const { return m_net; }

    QString GUID() const override;
    void GetInfo() override;
    void SetInfo() override;
    directory::Variant GetProperty(const QString& name) override;
    void PutProperty(const QString& name, const directory::Variant& value) override;

    // AttributeAccess, over the cache.
    std::optional<directory::Variant> attribute(const QString& name) const override;
    void setAttribute(const QString& name, const directory::Variant& value) override;
    int minPasswordLength() const override;
    int maxPasswordAgeDays() const override;

    // The cached attributes (loaded on first use).
    const Attributes& attributes() const;
    // Records in the cache a value a method has just stored, keeping pending changes.
    void cacheStored(const QString& name, const directory::Variant& value);
    // The password a created account is to be saved with, by SetInfo in one transaction.
    void keepNewPassword(const QString& password) { m_newPassword = password; }

  protected:
    // Brings a created object into being; called by SetInfo inside its transaction.
    virtual void insertNew(Attributes& attrs) = 0;
    // The member of the typed account interfaces (FullName, AccountDisabled ...) of that name
    // that the object's class has, or nullptr.
    const adsi::MemberMapping* classMember(const QString& name) const;
    // A property whose read the object's "$denied" note refuses.
    void checkReadable(const QString& name) const;
    void markSaved(int64_t id);
    // The texts of the row still undecoded.
    const DeferredTexts& deferred() const { return m_deferred; }
    ObjectRow& mutableRow() {
        rowWith(DeferredTexts::kAll);
        return m_row;
    }

  private:
    void followAccountName(const Attributes& attrs);

    std::shared_ptr<Network> m_net;
    mutable ObjectRow m_row;
    mutable DeferredTexts m_deferred;
    bool m_new;
    mutable std::optional<Attributes> m_attrs;
    Attributes m_changes;
    std::optional<QString> m_newPassword;
};

// The limits on what an object may hold: over-long texts fail the save and change nothing.
void checkAttributeLimits(const Attributes& attrs);

}  // namespace platform::embedded
