#pragma once

#include "data/dataset/DataSet.h"

#include <optional>

namespace kb::data {

class TZenvaroDB;

// The framework's dataset: builds its SELECT from a table name, a column list,
// three filters and an order; numbers new rows from the counter table SAYACLAR;
// turns empty numbers into 0 before posting; stamps the user's branch; writes
// an audit row into LOG for every insert, change and delete while its
// connection carries a user tag. Without a connection it takes the default
// TZenvaroDB at open, post and delete.
class TDDSet : public DataSet {
    Q_OBJECT

public:
    enum FilterOption { foNotUseFilter = 1, foNotUseUserFilter = 2, foNotUseSubeFilter = 4 };
    Q_DECLARE_FLAGS(FilterOptions, FilterOption)
    Q_FLAG(FilterOptions)
    enum UpdateKind { ukModify = 1, ukInsert = 2, ukDelete = 4 };
    Q_DECLARE_FLAGS(UpdateKinds, UpdateKind)
    Q_FLAG(UpdateKinds)
    Q_PROPERTY(QString eTableName MEMBER eTableName)
    Q_PROPERTY(QString eFilter MEMBER eFilter)
    Q_PROPERTY(QString eFilterUser MEMBER eFilterUser)
    Q_PROPERTY(QString eFilterSube MEMBER eFilterSube)
    Q_PROPERTY(QString eOrder MEMBER eOrder)
    Q_PROPERTY(QString eTop MEMBER eTop)
    Q_PROPERTY(QString eColumns MEMBER eColumns)
    Q_PROPERTY(bool eNotClrCT MEMBER eNotClrCT)
    Q_PROPERTY(bool eDistinct MEMBER eDistinct)
    Q_PROPERTY(bool eSubeZorunlu MEMBER eSubeZorunlu)
    Q_PROPERTY(bool eNotSetNumFZero MEMBER eNotSetNumFZero)

    explicit TDDSet(QObject* parent = nullptr);
    ~TDDSet() override;

    // Table the dataset works on; more than 30 characters is taken as a whole
    // FROM clause (joins included) and used without brackets.
    QString eTableName;
    FilterOptions eFilterOptions;
    QString eFilter;       // general condition (forms, the filter dialog)
    QString eFilterUser;   // user-specific condition
    QString eFilterSube;   // branch condition
    QString eOrder;        // ORDER BY list
    QString eTop;          // row limit after "TOP "
    QString eColumns;      // column list; empty means all
    bool eNotClrCT = false;        // keep the command text after close
    bool eDistinct = false;
    bool eSubeZorunlu = false;     // new and posted rows get the user's branch in SUBEID
    bool eNotSetNumFZero = false;  // leave empty numbers empty at post
    UpdateKinds eAllowedUpdateKinds = UpdateKinds(ukModify | ukInsert | ukDelete);

    // The SELECT the properties make.
    QString buildSelect() const;
    // eTableName, else the word after the first "FROM " of the command text;
    // empty when there is none.
    QString TableNameFind() const;
    // The next number of the table's counter in SAYACLAR, taken atomically on
    // the server; 0 after showing the counter error.
    qlonglong NextId();

    QString updateTable() const override;
    // The connection as a TZenvaroDB; null for another kind of connection.
    TZenvaroDB* zenvaroConnection() const;

protected:
    void doBeforeOpen() override;
    void doAfterClose() override;
    void doBeforeEdit() override;
    void doBeforeInsert() override;
    void doOnNewRecord() override;
    void doBeforePost() override;
    void doAfterPost() override;
    void doBeforeDelete() override;
    void doAfterDelete() override;

private:
    void takeDefaultConnection();
    void requireAllowed(UpdateKind kind) const;
    bool firstFieldTakesCounter() const;
    void setEmptyNumbersToZero();
    void stampBranch(bool onlyWhenZero);
    QString auditUser() const;
    void writePendingAudit();

    std::optional<QString> pendingAudit_;  // written once the change itself succeeded
};

// Close, then open: a dataset built from its properties reads them afresh.
// Returns whether the dataset is open at the end.
bool ReopenDataSet(DataSet& dataSet);

// The column type AddMissingColumns gives a field: the SQL Server form or the
// Jet form; empty when the field's type has none there.
QString missingColumnType(const Field& field, bool sqlServer);

// The persistent data fields of the dataset that its table lacks.
QList<const Field*> MissingDataFields(TDDSet& dataSet);

// Adds to the table every persistent data field it lacks, then opens the
// dataset. Always returns false.
bool AddMissingColumns(TDDSet& dataSet);

} // namespace kb::data

Q_DECLARE_OPERATORS_FOR_FLAGS(kb::data::TDDSet::FilterOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(kb::data::TDDSet::UpdateKinds)
