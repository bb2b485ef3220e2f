// The store of a setting that cannot be used (a connection string with a password, a setting
// file that cannot be read): rather than fall back to another store without a word, every
// action fails with the reason, which the pages show.
#include "data/store/store_backends.h"

namespace zelvar {

namespace {

class RefusedConnection final : public StoreConnection {
  public:
    explicit RefusedConnection(std::string why) : why(std::move(why)) {}

    bool beginOperation() override { return false; }
    bool endOperation(bool) override { return false; }
    bool open(std::optional<std::string_view>) override { return false; }
    bool close() override { return true; }
    bool execute(std::string_view, std::vector<SqlValue>) override { return false; }
    TableMade createTable(std::string_view) override { return TableMade::failed; }
    std::optional<int64_t> insert(std::string_view, std::vector<SqlValue>,
                                  std::string_view) override {
        return std::nullopt;
    }
    Query query(std::string_view, std::vector<SqlValue>,
                const std::function<void(const StoreRow&)>&) override {
        return Query::failed;
    }
    bool transaction(const std::function<bool()>&) override { return false; }
    StoreFault claimProject(std::string_view) override { return why; }
    StoreFault placeProject(std::string_view) override { return why; }
    void releaseProject(std::string_view) override {}
    StoreFault deleteProject(std::string_view) override { return why; }
    StoredNames projectNames() override { return {{}, why}; }
    StoreFault columnNameFault(std::string_view) const override { return std::nullopt; }
    std::string errorText() const override { return why; }
    StoreFault fault() const override { return why; }

  private:
    std::string why;
};

} // namespace

std::unique_ptr<StoreConnection> refusedConnection(std::string why) {
    return std::make_unique<RefusedConnection>(std::move(why));
}

} // namespace zelvar
