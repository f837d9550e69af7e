#pragma once
// A read-only directory object that is not stored: the provider objects, schema objects and
// collections. Its core properties are fixed and its other properties are a small table.
#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/adsi/embedded/DeferredTexts.h"
#include "platform/adsi/embedded/FilteredObject.h"

namespace platform::embedded {

class SimpleObject : public FilteredObject {
  public:
    SimpleObject(QString name, QString cls, QString path, QString parent, QString schema = {});

    QString Name() const override { return m_name; }
    QString Class() const override { return m_class; }
    QString ADsPath() const override { return m_path; }
    QString GUID() const override { return QString(); }
    QString Parent() const override { return m_parent; }
    QString Schema() const override { return m_schema; }

    directory::Variant Get(const QString& name) override;
    void Put(const QString& name, const directory::Variant& value) override;
    void GetInfo() override {}
    void SetInfo() override {}
    directory::Variant GetProperty(const QString& name) override;
    void PutProperty(const QString& name, const directory::Variant& value) override;
    directory::Variant Invoke(const QString& method, const directory::VariantList& args) override;

  protected:
    // Sets the property, replacing a value it has.
    void setProperty(const QString& name, const directory::Variant& value);

  private:
    QString m_name, m_class, m_path, m_parent, m_schema;
    std::vector<std::pair<QString, directory::Variant>> m_properties;
};

// Streams objects made from the rows of a cursor, each row handed to the factory to keep;
// rows the factory turns into nullptr are skipped. A factory that also takes DeferredTexts
// gets the texts of the deferred fields undecoded with each row.
template <typename Cursor, typename Factory>
class RowEnumerator final : public directory::Enumerator {
  public:
    RowEnumerator(std::shared_ptr<void> keepAlive, std::unique_ptr<Cursor> cursor, Factory make,
                  uint8_t deferred)
        : m_keepAlive(std::move(keepAlive)),
          m_cursor(std::move(cursor)),
          m_make(std::move(make)),
          m_deferred(deferred) {}
    directory::ObjectPtr Next() override {
        if constexpr (std::is_invocable_v<Factory, decltype(*m_cursor->next()), DeferredTexts>) {
            while (true) {
                DeferredTexts texts;
                auto row = m_cursor->next(m_deferred, texts);
                if (!row) break;
                if (directory::ObjectPtr object = m_make(std::move(*row), std::move(texts)))
                    return object;
            }
        } else {
            while (auto row = m_cursor->next()) {
                if (directory::ObjectPtr object = m_make(std::move(*row))) return object;
            }
        }
        return nullptr;
    }

  private:
    std::shared_ptr<void> m_keepAlive;
    std::unique_ptr<Cursor> m_cursor;
    Factory m_make;
    uint8_t m_deferred;
};

template <typename Cursor, typename Factory>
std::unique_ptr<directory::Enumerator> makeRowEnumerator(std::shared_ptr<void> keepAlive,
                                                         std::unique_ptr<Cursor> cursor,
                                                         Factory make, uint8_t deferred = 0) {
    return std::make_unique<RowEnumerator<Cursor, Factory>>(std::move(keepAlive), std::move(cursor),
                                                            std::move(make), deferred);
}

// A collection (Members, Groups, Sessions, PrintJobs ...): enumerated afresh on each walk.
class Collection final : public SimpleObject {
  public:
    using Source = std::function<std::unique_ptr<directory::Enumerator>()>;
    Collection(QString parentPath, Source source);
    bool IsContainer() const override { return true; }
    std::unique_ptr<directory::Enumerator> NewEnum() override { return m_source(); }

  private:
    Source m_source;
};

}  // namespace platform::embedded
