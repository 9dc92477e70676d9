#include "storage/database.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <utility>

#include "storage/backend.h"

namespace storage {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
      return false;
  }
  return true;
}

bool isUri(std::string_view name) {
  return startsWithNoCase(name, "postgresql://") || startsWithNoCase(name, "postgres://");
}

}  // namespace

bool isPostgresqlName(std::string_view name) {
  static const std::regex keywordList(
      R"(^\s*(host|hostaddr|port|dbname|user|password|passfile|service|sslmode|)"
      R"(application_name|connect_timeout|options)\s*=)");
  return isUri(name) || std::regex_search(name.begin(), name.end(), keywordList);
}

std::string displayName(std::string_view name) {
  std::string shown(name);
  if (isUri(shown)) {
    // scheme://user:password@host...: the password goes, the user stays.
    const size_t authority = shown.find("://") + 3;
    const size_t at = shown.find('@', authority);
    const size_t colon = shown.find(':', authority);
    if (at != std::string::npos && colon != std::string::npos && colon < at)
      shown.erase(colon, at - colon);
    static const std::regex queryPassword(R"(([?&])password=[^&]*&?)");
    shown = std::regex_replace(shown, queryPassword, "$1");
    if (!shown.empty() && (shown.back() == '&' || shown.back() == '?'))
      shown.pop_back();
    return shown;
  }
  if (isPostgresqlName(shown)) {
    static const std::regex keywordPassword(R"(\s*password\s*=\s*('([^'\\]|\\.)*'|\S*))");
    return std::regex_replace(shown, keywordPassword, "");
  }
  return shown;
}

std::string withDatabase(std::string_view name, std::string_view database) {
  std::string changed(name);
  if (!isUri(changed))
    return changed + " dbname=" + std::string(database);
  const size_t authority = changed.find("://") + 3;
  const size_t query = std::min(changed.find('?', authority), changed.size());
  const size_t path = std::min(changed.find('/', authority), query);
  changed.replace(path, query - path, "/" + std::string(database));
  return changed;
}

Statement::Statement(std::unique_ptr<StatementBackend> backend) : backend_(std::move(backend)) {
}

Statement::~Statement() = default;

Statement::Statement(Statement&& other) noexcept : backend_(std::move(other.backend_)) {
}

Statement& Statement::bind(int index, const packet::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value))
    return bind(index, *text);
  if (const auto* number = std::get_if<double>(&value))
    return bind(index, *number);
  return bindNull(index);
}

Statement& Statement::bind(int index, std::string_view text) {
  backend_->bindText(index, text);
  return *this;
}

Statement& Statement::bindUnowned(int index, std::string_view text) {
  backend_->bindUnownedText(index, text);
  return *this;
}

Statement& Statement::bind(int index, double number) {
  backend_->bindNumber(index, number);
  return *this;
}

Statement& Statement::bindNull(int index) {
  backend_->bindNull(index);
  return *this;
}

bool Statement::step() {
  return backend_->step();
}

void Statement::run() {
  while (step()) {
  }
}

void Statement::reset() {
  backend_->reset();
}

int Statement::columnCount() const {
  return backend_->columnCount();
}

std::string Statement::columnName(int column) const {
  return backend_->columnName(column);
}

std::string Statement::declaredType(int column) const {
  return backend_->declaredType(column);
}

bool Statement::isNull(int column) const {
  return backend_->isNull(column);
}

std::string Statement::text(int column) const {
  return std::string(backend_->text(column));
}

std::string_view Statement::textView(int column) const {
  return backend_->text(column);
}

double Statement::number(int column) const {
  return backend_->number(column);
}

std::optional<double> Statement::optionalNumber(int column) const {
  if (isNull(column))
    return std::nullopt;
  return number(column);
}

packet::Value Statement::value(int column) const {
  if (isNull(column))
    return std::monostate{};
  if (backend_->isNumber(column))
    return number(column);
  return text(column);
}

Database::Database(const std::string& name, const OpenOptions& options)
    : backend_(isPostgresqlName(name) ? openPostgresql(name, options) : openSqlite(name, options)),
      displayName_(displayName(name)) {
}

Database::Database(const std::string& name, bool create)
    : Database(name, OpenOptions{.create = create}) {
}

Database::~Database() = default;

Engine Database::engine() const {
  return backend_->engine();
}

void Database::exec(const std::string& sql) {
  backend_->exec(sql);
}

Statement Database::prepare(std::string_view sql) {
  return Statement(backend_->prepare(sql));
}

int Database::changes() const {
  return backend_->changes();
}

void Database::setDeadline(std::optional<std::chrono::steady_clock::time_point> deadline) {
  backend_->setDeadline(deadline);
}

std::string Database::nameOrder(std::string_view expression) const {
  return backend_->nameOrder(expression);
}

void Database::setPageCache(int kibibytes) {
  backend_->setPageCache(kibibytes);
}

void Database::begin() {
  backend_->begin();
}

void Database::commit() {
  backend_->commit();
}

void Database::rollback() {
  backend_->rollback();
}

Transaction::Transaction(Database& db) : db_(db) {
  db_.begin();
}

Transaction::~Transaction() {
  if (!open_)
    return;
  try {
    db_.rollback();
  } catch (const DbError&) {
    // The engine has already rolled back when the failure ended the transaction itself.
  }
}

void Transaction::commit() {
  db_.commit();
  open_ = false;
}

}  // namespace storage
