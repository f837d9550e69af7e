/*
 * Stores directory objects, their domains and group memberships in one SQLite database, and hands
 * rows back through lazily stepped cursors. A store comes from one of four factories: an existing
 * file, a new file, a file under construction that finishBuilding must end, or memory. Inserts
 * turn an ObjectRow into one buffer of UTF-8 texts plus lookup keys, and a single kept statement
 * writes it. Reads assemble a SELECT over a fixed column list, bind folded keys, and let RowCursor
 * decode columns by position, so column lists and decoding must change together. Only createSchema
 * opens a transaction here; other writes are grouped by whoever calls them.
 */
#include "platform/adsi/embedded/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QFile>
#include <QUuid>
#include <cerrno>
#include <mutex>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/DistinguishedName.h"
#include "platform/adsi/embedded/Guids.h"
#include "platform/adsi/embedded/StoreErrors.h"
#include "platform/adsi/embedded/StoreFile.h"

namespace platform::embedded {

using directory::DirError;
namespace err = directory::err;

namespace {

// RowCursor::next reads these by position, 0 for id up to 10 for guid, and selectMemberships
// splits the list at comma plus space. A column added, moved or spaced differently has to be
// followed in both places.
constexpr const char* kColumns =
    "id, parent, domain, scope, class, category, rdn, name, dn, path_key, guid";
// In the order of AttributeRowColumn.
constexpr const char* kAttributeRowColumns = "id, scope, class, dn, attrs";

// The tables, then the indexes over them and the memberships: every store, built by an
// import or made empty, runs both at once, so the file holds the same schema in the same
// order.
const char* kTables = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE domains(
  id INTEGER PRIMARY KEY, seq INTEGER NOT NULL, is_ad INTEGER NOT NULL,
  netbios TEXT NOT NULL, netbios_key TEXT NOT NULL UNIQUE, dn TEXT, pdc TEXT,
  min_pwd_length INTEGER NOT NULL, max_pwd_age_days INTEGER NOT NULL);
CREATE TABLE objects(
  id INTEGER PRIMARY KEY,
  parent INTEGER REFERENCES objects(id) ON DELETE CASCADE,
  domain INTEGER NOT NULL, scope INTEGER NOT NULL, class TEXT NOT NULL, category TEXT,
  uniq TEXT NOT NULL, rdn TEXT NOT NULL, rdn_key TEXT NOT NULL,
  name TEXT NOT NULL, name_key TEXT NOT NULL, dn TEXT, path_key TEXT,
  guid TEXT NOT NULL, attrs TEXT NOT NULL, secret TEXT);
)sql";
// objects_child decides which siblings may share a name. Directory rows store an empty uniq, so a
// name occurs once under a parent, while Local rows store their class there, so a user and a group
// may have the same name. SQLite treats NULLs in a unique index as distinct, so objects_path
// accepts many rows without a path key.
const char* kIndexes = R"sql(
CREATE UNIQUE INDEX objects_child ON objects(parent, scope, uniq, rdn_key);
CREATE INDEX objects_order ON objects(parent, scope, class, name_key);
CREATE INDEX objects_accounts ON objects(domain, scope, class, name_key);
CREATE UNIQUE INDEX objects_path ON objects(path_key);
CREATE INDEX objects_category ON objects(category, path_key);
CREATE TABLE members(
  seq INTEGER PRIMARY KEY,
  group_id INTEGER NOT NULL REFERENCES objects(id) ON DELETE CASCADE,
  member_id INTEGER NOT NULL REFERENCES objects(id) ON DELETE CASCADE,
  UNIQUE(group_id, member_id));
CREATE INDEX members_member ON members(member_id);
)sql";

// Writes bytes into the existing file at path from its start; failures name shownPath.
void writeWhole(const QString& path, const QString& shownPath, const QByteArray& bytes) {
    // Without O_CREAT the open fails when the file is absent, so the caller must have made it,
    // with the mode it wants, beforehand. Nothing is truncated either: longer old content would
    // remain after the new bytes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw storeFailure(SQLITE_CANTOPEN, shownPath);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // A signal before any byte was written is no failure; the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The code is chosen before close, which may change errno. A write of 0 bytes counts
            // as an I/O error, because retrying it could loop forever.
            const int code = n < 0 && errno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR;
            ::close(fd);
            throw storeFailure(code, shownPath);
        }
        // write may take fewer bytes than offered, so the next round goes on from what was
        // accepted.
        done += n;
    }
    ::close(fd);
}

// The bytes of a building file once the schema is made in it, for each password cost: the
// first build of a process makes them, the later ones start from them.
std::mutex& schemaImagesLock() {
    // A function-local static is made on first use, and C++ guarantees that threads arriving
    // together make it once.
    static std::mutex lock;
    return lock;
}

// Returns a reference into shared state, so the caller must hold schemaImagesLock for as long as
// it uses it. The costs have separate images because the schema's meta table records the cost.
QByteArray& schemaImageOf(passwords::Cost cost) {
    static std::array<QByteArray, 2> images;
    return images[cost == passwords::Cost::Cheap ? 0 : 1];
}

// Returns by value: the copy shares its bytes by reference count and stays valid after the lock is
// released, even if another build replaces the image.
QByteArray keptSchemaImage(passwords::Cost cost) {
    const std::lock_guard locked(schemaImagesLock());
    return schemaImageOf(cost);
}

// Keeps the bytes of the database db holds (as its file holds them once committed). Without
// them, later builds make the schema themselves.
void keepSchemaImage(passwords::Cost cost, sqlite3* db) {
    sqlite3_int64 size = 0;
    // With flags 0 SQLite returns a fresh allocation that belongs to the caller, hence
    // sqlite3_free after copying. A null result leaves the image empty, and an empty image is what
    // tells build to run the schema's statements.
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    if (!bytes) return;
    QByteArray image(reinterpret_cast<const char*>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    const std::lock_guard locked(schemaImagesLock());
    schemaImageOf(cost) = std::move(image);
}

// The list for an SQL IN: 3 gives "?,?,?" and 0 gives an empty string. Values are bound
// separately, so names never become part of the SQL.
QString placeholders(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i) marks.append(QStringLiteral("?"));
    return marks.join(u',');
}

// With attributes the columns are fewer and in another order. Such a cursor has to be read through
// its statement by AttributeRowColumn, since RowCursor::next expects the order of kColumns.
QString select(const QString& rest, bool withAttributes = false) {
    return QStringLiteral("SELECT ") +
           QString::fromLatin1(withAttributes ? kAttributeRowColumns : kColumns) +
           QStringLiteral(" FROM objects ") + rest;
}

// The objects at one end of the memberships whose other end is the bound id, in the order
// they were added.
QString selectMemberships(const char* listedEnd, const char* boundEnd) {
    // Both tables are joined here, so each column gets the prefix "o." to name the objects table:
    // "id, parent" becomes "o.id, o.parent". The order stays that of kColumns, so RowCursor::next
    // can read the rows.
    QStringList columns = QString::fromLatin1(kColumns).split(QStringLiteral(", "));
    for (QString& column : columns) column.prepend(QStringLiteral("o."));
    return QStringLiteral(
               "SELECT %1 FROM members m JOIN objects o ON o.id = m.%2 "
               "WHERE m.%3 = ? ORDER BY m.seq")
        .arg(columns.join(QStringLiteral(", ")), QLatin1String(listedEnd), QLatin1String(boundEnd));
}

// SQLite counts characters, not UTF-16 units.
int64_t characters(const QString& s) {
    // move passes these counts to SQLite's substr. A character outside the basic plane is two
    // units in a QString but one here, so size() would cut a name containing one in the wrong
    // place.
    return static_cast<int64_t>(s.toUcs4().size());
}

// Classes are stored lower-cased by fillRowTexts, so a list must be lowered the same way before it
// is compared with the column.
QStringList foldAll(const QStringList& list) {
    QStringList out;
    for (const QString& s : list) out.append(s.toLower());
    return out;
}

// Reads by position in the order of kDomainColumns; the two have to be changed together. The
// statement must stand on a row.
DomainRow readDomain(Statement& s) {
    DomainRow d;
    d.id = s.integer(0);
    d.isAd = s.integer(1) != 0;
    d.netbios = s.text(2);
    d.dn = s.text(3);
    d.pdc = s.text(4);
    d.minPasswordLength = static_cast<int>(s.integer(5));
    d.maxPasswordAgeDays = static_cast<int>(s.integer(6));
    return d;
}

constexpr const char* kDomainColumns =
    "SELECT id, is_ad, netbios, dn, pdc, min_pwd_length, max_pwd_age_days FROM domains ";

}  // namespace

// Classes and categories repeat over long runs of rows. The raw bytes are compared with the
// previous row's, and only a change is decoded; otherwise the same QString is handed out again,
// sharing its data. The second test covers the start: an empty but non-NULL column equals the
// empty initial bytes, yet text is still null and must be decoded once.
QString RowCursor::repeatedText(int column, QByteArray& last, QString& text) {
    const std::string_view bytes = m_stmt.view(column);
    if (bytes != std::string_view(last.constData(), size_t(last.size())) ||
        (text.isNull() && !m_stmt.isNull(column))) {
        last = QByteArray(bytes.data(), qsizetype(bytes.size()));
        text = m_stmt.text(column);
    }
    return text;
}

// Decodes every text of the row at once: no bit is set, so the local DeferredTexts is never
// filled.
std::optional<ObjectRow> RowCursor::next() {
    DeferredTexts none;
    return next(0, none);
}

// Each set bit of deferred leaves one text undecoded: bit i stands for column 6 + i, so the value
// 4 (bit 2) keeps column 8, the dn, as raw UTF-8 and leaves that field of the row as it was
// constructed. Returns nullopt once the rows are used up.
std::optional<ObjectRow> RowCursor::next(uint8_t deferred, DeferredTexts& texts) {
    if (!m_stmt.step()) return std::nullopt;
    ObjectRow r;
    r.id = m_stmt.integer(0);
    // A value the query already pins down is taken from m_fixed instead of being read from each
    // row. It must agree with the WHERE clause, as nothing compares it with the column.
    r.parent = m_fixed.parent ? *m_fixed.parent : m_stmt.integer(1);
    r.domain = m_fixed.domain ? *m_fixed.domain : m_stmt.integer(2);
    r.scope = m_fixed.scope ? *m_fixed.scope : static_cast<Scope>(m_stmt.integer(3));
    r.cls = m_fixed.cls.isNull() ? repeatedText(4, m_lastClass, m_class) : m_fixed.cls;
    r.category = repeatedText(5, m_lastCategory, m_category);
    // Columns 6 to 10 hold the texts DeferredTexts can keep, in the order of its fields.
    const std::array<QString*, DeferredTexts::kFields> decoded = DeferredTexts::fieldsOf(r);
    // These views point into the current row and hold only until the next step. Entries whose bit
    // is clear stay empty.
    std::array<std::string_view, DeferredTexts::kFields> kept{};
    for (int i = 0; i < DeferredTexts::kFields; ++i) {
        if (deferred & (1u << i))
            kept[size_t(i)] = m_stmt.view(6 + i);
        else
            *decoded[size_t(i)] = m_stmt.text(6 + i);
    }
    if (deferred) texts.keep(deferred, kept);
    return r;
}

Store::Store(const QString& path, bool create) : m_db(path, create) {}

Store::Store(const QString& path, Database::Building building) : m_db(path, building) {}

Store::Store(const Database::InMemory& memory) : m_db(memory) {}

std::shared_ptr<Store> Store::open(const QString& path) {
    // Opening a connection already changes a file (its journal mode), so check it first.
    const bool formatUnchecked = storefile::checkExisting(path);
    // What a build that ended half-way left beside the file is large and of no use.
    storefile::removeAbandonedBuilds(path);
    std::shared_ptr<Store> store(new Store(path, false));
    // The remaining check needs a connection, so it runs only now, and before readSettings queries
    // a table that another format might lack.
    if (formatUnchecked) storefile::checkFormat(store->m_db.handle(), path);
    store->readSettings();
    return store;
}

std::shared_ptr<Store> Store::create(const QString& path, passwords::Cost cost) {
    // A write-ahead log left by an earlier file of this name would otherwise lie beside the new
    // database, where SQLite looks for its own log. Both leftovers go before anything opens the
    // path.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    // SQLite gives its journal files the mode of the database file.
    storefile::createEmpty(path);
    std::shared_ptr<Store> store(new Store(path, true));
    store->createSchema(cost);
    store->m_passwordCost = cost;
    return store;
}

std::shared_ptr<Store> Store::build(const QString& path, const QString& shownPath,
                                    passwords::Cost cost) {
    // The file starts as the schema's statements would leave it: SQLite parsing and running
    // them took most of a small import's time, a refused one's included.
    const QByteArray image = keptSchemaImage(cost);
    // The image has to be in the file before the connection opens it, because SQLite then finds a
    // finished schema, meta rows included. When an image is used, the file at path must already
    // exist.
    if (!image.isEmpty()) writeWhole(path, shownPath, image);
    std::shared_ptr<Store> store(new Store(path, Database::Building{shownPath}));
    // No image yet for this cost: the schema is made by its statements, and its bytes are kept
    // only after createSchema has committed. Two builds starting together may both do this; the
    // later one simply replaces the image.
    if (image.isEmpty()) {
        store->createSchema(cost);
        keepSchemaImage(cost, store->m_db.handle());
    }
    store->m_passwordCost = cost;
    return store;
}

std::shared_ptr<Store> Store::inMemory(const QString& shownPath, passwords::Cost cost) {
    std::shared_ptr<Store> store(new Store(Database::InMemory{shownPath}));
    store->createSchema(cost);
    store->m_passwordCost = cost;
    return store;
}

// Gives up the kept insert statement first, since it belongs to the connection that the next call
// closes. No row can be inserted through this store afterwards.
void Store::finishBuilding() {
    m_insert.reset();
    m_db.finishBuilding();
}

// Tables, indexes and meta rows go into one transaction, so a failure on the way leaves none of
// them behind. The database must not have these tables yet.
void Store::createSchema(passwords::Cost cost) {
    Transaction t(m_db);
    m_db.exec(kTables);
    m_db.exec(kIndexes);
    Statement meta(m_db, "INSERT INTO meta VALUES(?, ?)");
    meta.bind(1, std::string("format")).bind(2, std::string(storefile::kFormat)).run();
    // SQLite refuses new bindings on a statement that has been stepped until it is reset.
    meta.reset();
    meta.bind(1, std::string("password-cost"))
        .bind(2, std::string(cost == passwords::Cost::Cheap ? "test" : "interactive"))
        .run();
    t.commit();
}

void Store::readSettings() {
    // Files made before the setting existed get the real cost from now on.
    Statement s(m_db, "SELECT value FROM meta WHERE key = 'password-cost'");
    // Only the exact text "test" selects the cheap cost; a missing row or any other value gives
    // the interactive one.
    m_passwordCost = s.step() && s.text(0) == QLatin1String("test") ? passwords::Cost::Cheap
                                                                    : passwords::Cost::Interactive;
}

std::string Store::hashPassword(const QString& password) const {
    return passwords::hash(password, m_passwordCost);
}

std::unique_ptr<RowCursor> Store::cursor(const QString& sql, bool listing) {
    return cursor(sql.toUtf8(), listing);
}

std::unique_ptr<RowCursor> Store::cursor(const QByteArray& sql, bool listing) {
    return std::make_unique<RowCursor>(m_db, sql.constData(), listing);
}

// seq is the position at which a domain was added, so domains come back in that order whatever
// their ids are.
std::vector<DomainRow> Store::domains() {
    std::vector<DomainRow> out;
    Statement s(m_db, (std::string(kDomainColumns) + "ORDER BY seq").c_str());
    while (s.step()) out.push_back(readDomain(s));
    return out;
}

// Compares folded names, so the spelling need not match the stored one. netbios_key is unique, so
// one step is enough.
std::optional<DomainRow> Store::domainByName(const QString& netbios) {
    Statement s(m_db, (std::string(kDomainColumns) + "WHERE netbios_key = ?").c_str());
    s.bind(1, foldKey(netbios));
    if (!s.step()) return std::nullopt;
    return readDomain(s);
}

// A domain's id is the id of its root object, and that object's own domain column holds the same
// number. The id is known only after the insert, so a second statement fills it in. A caller that
// needs the three writes to succeed or fail together opens a transaction around them.
int64_t Store::addDomain(const DomainRow& domain, const ObjectRow& root, const std::string& attrs) {
    ObjectRow r = root;
    r.parent = 0;
    int64_t id = insert(r, attrs);
    Statement fix(m_db, "UPDATE objects SET domain = id WHERE id = ?");
    fix.bind(1, id).run();
    // seq counts the domains already there: the first gets 0, the next 1.
    Statement s(m_db,
                "INSERT INTO domains(id, seq, is_ad, netbios, netbios_key, dn, pdc, "
                "min_pwd_length, max_pwd_age_days) "
                "VALUES(?, (SELECT COUNT(*) FROM domains), ?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, id).bind(2, int64_t(domain.isAd)).bind(3, domain.netbios);
    s.bind(4, foldKey(domain.netbios)).bind(5, domain.dn).bind(6, domain.pdc);
    s.bind(7, int64_t(domain.minPasswordLength)).bind(8, int64_t(domain.maxPasswordAgeDays));
    s.run();
    return id;
}

// A lookup, not a listing, so it runs on the writing connection and sees changes of a transaction
// still open.
std::optional<ObjectRow> Store::row(int64_t id) {
    auto c = cursor(select(QStringLiteral("WHERE id = ?")));
    c->statement().bind(1, id);
    return c->next();
}

// Returns one row as a cursor, for callers that treat an object like a listing. Being a listing,
// it reads from the snapshot connection when no transaction is open. The two SQL texts are built
// once and reused.
std::unique_ptr<RowCursor> Store::self(int64_t id, bool withAttributes) {
    static const QByteArray plain = select(QStringLiteral("WHERE id = ?")).toUtf8();
    static const QByteArray full = select(QStringLiteral("WHERE id = ?"), true).toUtf8();
    auto c = cursor(withAttributes ? full : plain, true);
    c->statement().bind(1, id);
    return c;
}

// The key is compared as it is, so it must already have the stored form. The unique index allows
// one match at most.
std::optional<ObjectRow> Store::byPathKey(const QString& key) {
    static const QByteArray sql = select(QStringLiteral("WHERE path_key = ?")).toUtf8();
    auto c = cursor(sql);
    c->statement().bind(1, key);
    return c->next();
}

// rdnKey must already be folded. In Directory scope a name has one row at most; in Local scope
// several classes can share it, and with an empty cls the first class in sort order wins, so
// "group" comes before "user".
std::optional<ObjectRow> Store::child(int64_t parent, Scope scope, const QString& rdnKey,
                                      const QString& cls) {
    const QString where = QStringLiteral("WHERE parent = ? AND scope = ? AND rdn_key = ?");
    static const QByteArray anyClass = select(where + QStringLiteral(" ORDER BY class")).toUtf8();
    static const QByteArray oneClass =
        select(where + QStringLiteral(" AND class = ? ORDER BY class")).toUtf8();
    auto c = cursor(cls.isEmpty() ? anyClass : oneClass);
    c->statement().bind(1, parent).bind(2, int64_t(scope)).bind(3, rdnKey);
    if (!cls.isEmpty()) c->statement().bind(4, cls.toLower());
    return c->next();
}

std::optional<ObjectRow> Store::account(int64_t domain, const QStringList& classes,
                                        const QString& name) {
    static const QByteArray sql =
        select(QStringLiteral("WHERE domain = ? AND scope = 0 AND class = ? AND name_key = ?"))
            .toUtf8();
    // The order of classes is a preference: a later class is tried only when the earlier ones have
    // no account of that name. An empty list finds nothing.
    for (const QString& cls : classes) {
        auto c = cursor(sql);
        c->statement().bind(1, domain).bind(2, cls.toLower()).bind(3, foldKey(name));
        if (auto r = c->next()) return r;
    }
    return std::nullopt;
}

std::optional<ObjectRow> Store::computerAnywhere(
    const QString& name, const std::function<bool(const ObjectRow&)>& accept) {
    static const QByteArray sql =
        select(
            QStringLiteral("WHERE scope = 0 AND class = 'computer' AND name_key = ? ORDER BY id"))
            .toUtf8();
    // Searches all domains at once, in id order, and stops at the first row that accept takes; a
    // null accept takes the first row. The cursor is still open while accept runs.
    auto c = cursor(sql);
    c->statement().bind(1, foldKey(name));
    while (std::optional<ObjectRow> row = c->next()) {
        if (!accept || accept(*row)) return row;
    }
    return std::nullopt;
}

namespace {

// Up to this many children of the classes a directory listing asks for are sorted by name in
// memory: cheaper than passing over every other child of the container.
constexpr int kFewChildren = 4096;

// The class every row of a listing of these classes has, when there is one: a class key in
// ASCII, whose stored text is the bound text exactly.
QString fixedClass(const QStringList& foldedClasses) {
    // A null result means "not fixed" and makes RowCursor::next read the column. That is the
    // answer for no class, several classes, an empty one or one with a non-ASCII character.
    if (foldedClasses.size() != 1 || foldedClasses.front().isEmpty()) return QString();
    const QString& cls = foldedClasses.front();
    for (QChar c : cls) {
        if (c.unicode() >= 0x80) return QString();
    }
    return cls;
}

// Parameters 1 and 2 are parent and scope, and the classes follow from 3, so the SQL must have
// exactly one placeholder for each class after those two. fewChildrenOf and children both keep to
// this.
void bindChildren(Statement& s, int64_t parent, Scope scope, const QStringList& foldedClasses) {
    s.bind(1, parent).bind(2, int64_t(scope));
    int i = 3;
    for (const QString& cls : foldedClasses) s.bind(i++, cls);
}

}  // namespace

// A directory listing of some classes walks the unique index in name order, testing each
// child's class. When the container holds few children of those classes among many others (the
// groups among a million users), the index of children by class finds them at once and the
// few are sorted; a short count along that index, which stops past kFewChildren, tells which.
bool Store::fewChildrenOf(int64_t parent, Scope scope, const QStringList& foldedClasses) {
    // The limit of 4097 is one more than kFewChildren, so counting stops as soon as the answer is
    // known: 4096 matches give true, while 4097 or a million both count as 4097 and give false.
    const QString sql = QStringLiteral(
                            "SELECT count(*) FROM (SELECT 1 FROM objects INDEXED BY objects_order "
                            "WHERE parent = ? AND scope = ? AND class IN (%1) LIMIT %2)")
                            .arg(placeholders(foldedClasses.size()))
                            .arg(kFewChildren + 1);
    auto c = cursor(sql);
    bindChildren(c->statement(), parent, scope, foldedClasses);
    return c->statement().step() && c->statement().integer(0) <= kFewChildren;
}

std::unique_ptr<RowCursor> Store::children(int64_t parent, Scope scope, const QStringList& classes,
                                           bool withAttributes) {
    const QStringList folded = foldAll(classes);
    const bool directory = scope == Scope::Directory;
    // The count runs only for a Directory listing with classes; the other listings have no choice
    // of index to make.
    const bool byClass = directory && !classes.isEmpty() && fewChildrenOf(parent, scope, folded);
    // Directory children are listed along the unique index (uniq is empty for them).
    QString where = byClass ? QStringLiteral(
                                  "INDEXED BY objects_order WHERE parent = ? "
                                  "AND scope = ? AND uniq = ''")
                    : directory ? QStringLiteral("WHERE parent = ? AND scope = ? AND uniq = ''")
                                : QStringLiteral("WHERE parent = ? AND scope = ?");
    // An empty class list means children of every class here, so the condition is left out
    // altogether.
    if (!classes.isEmpty())
        where += QStringLiteral(" AND class IN (%1)").arg(placeholders(classes.size()));
    where += directory ? QStringLiteral(" ORDER BY rdn_key")
                       : QStringLiteral(" ORDER BY class, name_key");
    auto c = cursor(select(where, withAttributes), true);
    bindChildren(c->statement(), parent, scope, folded);
    // Parent and scope are the same in all rows by the WHERE clause, and the class is too when a
    // single one was asked for. The domain is not part of the query, so it is still read from each
    // row.
    c->fix({parent, std::nullopt, scope, fixedClass(folded)});
    return c;
}

// Unlike in children, an empty class list finds nothing: the SQL then says IN (), which SQLite
// accepts as a list without members.
std::unique_ptr<RowCursor> Store::accounts(int64_t domain, const QStringList& classes) {
    auto c = cursor(select(QStringLiteral("WHERE domain = ? AND scope = 0 AND class IN (%1) "
                                          "ORDER BY class, name_key")
                               .arg(placeholders(classes.size()))),
                    true);
    c->statement().bind(1, domain);
    const QStringList folded = foldAll(classes);
    int i = 2;
    for (const QString& cls : folded) c->statement().bind(i++, cls);
    // The scope given here must stay the one the SQL names by number as scope = 0.
    c->fix({std::nullopt, domain, Scope::Directory, fixedClass(folded)});
    return c;
}

// Takes the keys from pathKey up to, but not including, keyRangeEnd, so the object itself is in
// the result. Rows whose path_key is NULL never satisfy the comparison. Empty category or classes
// drop that condition.
std::unique_ptr<RowCursor> Store::subtree(const QString& pathKey, const QString& category,
                                          const QStringList& classes, bool withAttributes) {
    QString where = QStringLiteral("WHERE path_key >= ? AND path_key < ?");
    if (!category.isEmpty()) where += QStringLiteral(" AND category = ?");
    if (!classes.isEmpty())
        where += QStringLiteral(" AND class IN (%1)").arg(placeholders(classes.size()));
    auto c = cursor(select(where + QStringLiteral(" ORDER BY path_key"), withAttributes), true);
    Statement& s = c->statement();
    s.bind(1, pathKey).bind(2, adsi::keyRangeEnd(pathKey));
    // The numbers depend on which conditions were added: with a category and two classes they are
    // 3, 4 and 5; without the category the classes start at 3. The order must follow that of the
    // text above.
    int i = 3;
    if (!category.isEmpty()) s.bind(i++, category.toLower());
    for (const QString& cls : foldAll(classes)) s.bind(i++, cls);
    return c;
}

std::unique_ptr<RowCursor> Store::members(int64_t group) {
    static const QByteArray sql = selectMemberships("member_id", "group_id").toUtf8();
    auto c = cursor(sql, true);
    c->statement().bind(1, group);
    return c;
}

// The mirror image of members: the bound id is the member, and the groups are listed.
std::unique_ptr<RowCursor> Store::groupsOf(int64_t member) {
    static const QByteArray sql = selectMemberships("group_id", "member_id").toUtf8();
    auto c = cursor(sql, true);
    c->statement().bind(1, member);
    return c;
}

bool Store::isMember(int64_t group, int64_t member) {
    Statement s(m_db, "SELECT 1 FROM members WHERE group_id = ? AND member_id = ?");
    s.bind(1, group).bind(2, member);
    return s.step();
}

bool Store::hasChildren(int64_t id, Scope scope) {
    Statement s(m_db, "SELECT 1 FROM objects WHERE parent = ? AND scope = ? LIMIT 1");
    s.bind(1, id).bind(2, int64_t(scope));
    return s.step();
}

// An unknown id throws, whereas setAttributes on an unknown id changes no row and reports nothing.
std::string Store::attributes(int64_t id) {
    Statement s(m_db, "SELECT attrs FROM objects WHERE id = ?");
    s.bind(1, id);
    if (!s.step()) throw DirError(err::E_ADS_UNKNOWN_OBJECT);
    return s.bytes(0);
}

void Store::setAttributes(int64_t id, const std::string& json) {
    Statement s(m_db, "UPDATE objects SET attrs = ? WHERE id = ?");
    s.bind(1, json).bind(2, id).run();
}

// Gives nullopt both for an object without a secret and for an id that does not exist. Inserts
// leave the column out, so a new object has none until setSecret.
std::optional<std::string> Store::secret(int64_t id) {
    Statement s(m_db, "SELECT secret FROM objects WHERE id = ?");
    s.bind(1, id);
    if (!s.step() || s.isNull(0)) return std::nullopt;
    return s.bytes(0);
}

void Store::setSecret(int64_t id, const std::string& hash) {
    Statement s(m_db, "UPDATE objects SET secret = ? WHERE id = ?");
    s.bind(1, hash).bind(2, id).run();
}

namespace {

// Appends the UTF-8 form of s (ASCII without a conversion) and says where it went.
std::pair<size_t, size_t> appendUtf8(std::string& out, const QString& s) {
    // The result is an offset and a length, not a pointer, because later appends may move the
    // buffer. Space is reserved for pure ASCII, one byte per unit.
    const size_t at = out.size();
    const size_t n = size_t(s.size());
    const QChar* units = s.constData();
    out.resize(at + n);
    char* to = out.data() + at;
    size_t i = 0;
    while (i < n && units[i].unicode() < 0x80) {
        to[i] = char(units[i].unicode());
        ++i;
    }
    // A non-ASCII character makes the length unknown, so the copied part is dropped and the whole
    // text converted. For "abé" at offset 10, the buffer grows to 13, is cut back to 10 and
    // receives 4 bytes; the result is {10, 4}.
    if (i < n) {
        out.resize(at);
        const QByteArray utf8 = s.toUtf8();
        out.append(utf8.constData(), size_t(utf8.size()));
    }
    return {at, out.size() - at};
}

}  // namespace

// The id 0 stands for "let SQLite choose", so an id already in r is ignored. The chosen one is
// read from the connection straight after the insert, before another insert can replace it.
int64_t Store::insert(const ObjectRow& r, const std::string& attrs) {
    insertRow(0, r, attrs);
    return m_db.lastInsertId();
}

// Uses the id given by the caller, which must be free; 0 would make SQLite choose one.
void Store::insertAs(int64_t id, const ObjectRow& r, const std::string& attrs) {
    insertRow(id, r, attrs);
}

RowTexts Store::rowTexts(const ObjectRow& r) {
    RowTexts t;
    fillRowTexts(r, t);
    return t;
}

// Clearing keeps the buffer's capacity, so filling the same RowTexts row after row rarely
// allocates. Class and category are lowered and rdn and name get folded keys beside their original
// spelling; the path key is taken as given. An empty guid gets a new random one.
void Store::fillRowTexts(const ObjectRow& r, RowTexts& t) {
    std::string& texts = t.bytes;
    texts.clear();
    t.id = r.id;
    t.parent = r.parent;
    t.domain = r.domain;
    t.scope = r.scope;
    const QString cls = r.cls.toLower();
    t.at[RowTexts::Class] = appendUtf8(texts, cls);
    // The flag keeps "no category" apart from an empty text, so that insertTexts can store NULL;
    // hasDn does the same for the dn.
    t.hasCategory = !r.category.isEmpty();
    t.at[RowTexts::Category] = appendUtf8(texts, r.category.toLower());
    t.at[RowTexts::Rdn] = appendUtf8(texts, r.rdn);
    t.at[RowTexts::RdnKey] = appendUtf8(texts, foldKey(r.rdn));
    t.at[RowTexts::Name] = appendUtf8(texts, r.name);
    t.at[RowTexts::NameKey] = appendUtf8(texts, foldKey(r.name));
    t.hasDn = !r.dn.isEmpty();
    t.at[RowTexts::Dn] = appendUtf8(texts, r.dn);
    t.at[RowTexts::PathKey] = appendUtf8(texts, r.pathKey);
    t.at[RowTexts::Guid] = appendUtf8(texts, r.guid.isEmpty() ? newGuid() : r.guid);
}

void Store::insertRow(int64_t id, const ObjectRow& r, const std::string& attrs) {
    // Every text of the row in one buffer kept from row to row, which SQLite reads in place.
    fillRowTexts(r, m_insertTexts);
    // fillRowTexts copied r.id, which may come from somewhere else; the id asked for takes its
    // place.
    m_insertTexts.id = id;
    insertTexts(m_insertTexts, attrs);
}

// t and attrs are bound in place, so both must stay unchanged until this returns. The statement is
// prepared at the first row and kept, and each of its 15 parameters is bound anew for every row,
// so nothing carries over from the previous one.
void Store::insertTexts(const RowTexts& t, const std::string& attrs) {
    // A NULL id is the one SQLite picks: one more than the largest.
    if (!m_insert)
        m_insert = std::make_unique<Statement>(
            m_db,
            "INSERT INTO objects(id, parent, domain, scope, class, category, uniq, rdn, "
            "rdn_key, name, name_key, dn, path_key, guid, attrs) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement& s = *m_insert;
    s.reset();  // also after a step that failed
    const auto text = [&](RowTexts::Column c) {
        return std::string_view(t.bytes.data() + t.at[c].first, t.at[c].second);
    };
    if (t.id)
        s.bind(1, t.id);
    else
        s.bindNull(1);
    if (t.parent)
        s.bind(2, t.parent);
    else
        s.bindNull(2);
    s.bind(3, t.domain).bind(4, int64_t(t.scope)).bindInPlace(5, text(RowTexts::Class));
    if (!t.hasCategory)
        s.bindNull(6);
    else
        s.bindInPlace(6, text(RowTexts::Category));
    // uniq is the class for Local rows and empty otherwise, which is what objects_child relies on.
    // The literal "" matters: a default string_view has a null pointer, which SQLite binds as
    // NULL, and the column is NOT NULL.
    s.bindInPlace(7, t.scope == Scope::Local ? text(RowTexts::Class) : std::string_view(""));
    s.bindInPlace(8, text(RowTexts::Rdn)).bindInPlace(9, text(RowTexts::RdnKey));
    s.bindInPlace(10, text(RowTexts::Name)).bindInPlace(11, text(RowTexts::NameKey));
    // Without a dn the path key is NULL as well, whatever r held, so the row stays out of path
    // lookups and subtree ranges.
    if (!t.hasDn) {
        s.bindNull(12).bindNull(13);
    } else {
        s.bindInPlace(12, text(RowTexts::Dn)).bindInPlace(13, text(RowTexts::PathKey));
    }
    s.bindInPlace(14, text(RowTexts::Guid)).bindInPlace(15, attrs);
    s.run();
    // Ends SQLite's use of the texts, so the buffer can be refilled for the next row.
    s.reset();
}

// The schema's ON DELETE CASCADE extends this to the objects below and to memberships at either
// end, which SQLite carries out on connections that have foreign keys enabled.
void Store::remove(int64_t id) {
    Statement s(m_db, "DELETE FROM objects WHERE id = ?");
    s.bind(1, id).run();
}

// Changes the name and its key together, since lookups use the key. The rdn, dn and path key stay
// as they are.
void Store::rename(int64_t id, const QString& name) {
    Statement s(m_db, "UPDATE objects SET name = ?, name_key = ? WHERE id = ?");
    s.bind(1, name).bind(2, foldKey(name)).bind(3, id).run();
}

// An empty category becomes NULL and others are lowered, the same form that inserts store and
// subtree searches for.
void Store::setCategory(int64_t id, const QString& category) {
    Statement s(m_db, "UPDATE objects SET category = ? WHERE id = ?");
    if (category.isEmpty())
        s.bindNull(1);
    else
        s.bind(1, category.toLower());
    s.bind(2, id).run();
}

// Touches neither dn nor path_key; move is the method that rewrites those. A name already taken
// among the siblings violates objects_child and fails.
void Store::setRdn(int64_t id, const QString& rdn) {
    Statement s(m_db, "UPDATE objects SET rdn = ?, rdn_key = ? WHERE id = ?");
    s.bind(1, rdn).bind(2, foldKey(rdn)).bind(3, id).run();
}

void Store::move(const ObjectRow& object, int64_t newParent, const QString& newRdn,
                 const QString& newDn, const QString& newPathKey, const QString& oldPathKey) {
    Statement self(m_db, "UPDATE objects SET parent = ?, rdn = ?, rdn_key = ? WHERE id = ?");
    // The row is tied to its new parent first; a sibling there with the same key makes this fail
    // before any path is rewritten.
    self.bind(1, newParent).bind(2, newRdn).bind(3, foldKey(newRdn)).bind(4, object.id).run();
    // The object and its subtree: keys and names change their common ancestor part.
    Statement tree(m_db,
                   "UPDATE objects SET path_key = ? || substr(path_key, ?), "
                   "dn = substr(dn, 1, length(dn) - ?) || ? "
                   "WHERE path_key >= ? AND path_key < ?");
    // A path key starts with its ancestor's key, so the old prefix is replaced: if it has 6
    // characters, the rest is kept from character 7. For the moved object nothing is left, and its
    // key becomes newPathKey.
    tree.bind(1, newPathKey).bind(2, characters(oldPathKey) + 1);
    // A dn ends with its ancestor's dn, so here the tail is replaced, and object must still carry
    // the old dn. Below "OU=x,DC=d" (9 characters), "CN=a,OU=x,DC=d" (14) keeps its first 5,
    // "CN=a,", and newDn is appended.
    tree.bind(3, characters(object.dn)).bind(4, newDn);
    tree.bind(5, oldPathKey).bind(6, adsi::keyRangeEnd(oldPathKey));
    tree.run();
}

// seq is left to SQLite, which numbers memberships upwards, and listings sort by it. Adding the
// same pair twice violates the unique constraint and fails.
void Store::addMember(int64_t group, int64_t member) {
    Statement s(m_db, "INSERT INTO members(group_id, member_id) VALUES(?, ?)");
    s.bind(1, group).bind(2, member).run();
}

// Removing a membership that does not exist deletes nothing and is no error.
void Store::removeMember(int64_t group, int64_t member) {
    Statement s(m_db, "DELETE FROM members WHERE group_id = ? AND member_id = ?");
    s.bind(1, group).bind(2, member).run();
}

QString Store::newGuid() {
    return newRandomUuid().toString(QUuid::WithBraces);
}

}  // namespace platform::embedded
