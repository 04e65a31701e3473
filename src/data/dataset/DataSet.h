#pragma once

#include "data/dataset/Connection.h"
#include "data/dataset/Field.h"
#include "data/dataset/RowStore.h"

#include <QFlags>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kb::db {
class Cursor;
struct ColumnInfo;
}

namespace kb::data {

class DataSource;
class MasterLink;

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

// A dataset in the Delphi manner: it runs its command text on its connection,
// reads every row into memory at open (a client-side static cursor), moves a
// current record over them, and writes inserts, changes and deletes back to
// the table with statements located by the table's primary key (all old
// non-blob values when the table has none).
//
// The command text may hold parameters ":NAME"; with a master source they are
// filled from the master's fields of the same name, and the dataset is read
// again whenever those values change.
class DataSet : public QObject {
    Q_OBJECT

public:
    using Row = std::vector<QVariant>;

    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    Connection* connection() const { return connection_; }
    void setConnection(Connection* connection);
    QString commandText() const { return commandText_; }
    void setCommandText(const QString& text) { commandText_ = text; }
    // Seconds; 0 means no limit.
    int commandTimeout() const { return commandTimeout_; }
    void setCommandTimeout(int seconds) { commandTimeout_ = seconds; }

    void setParamValue(const QString& name, const QVariant& value);
    QVariant paramValue(const QString& name) const;

    DataSource* masterSource() const;
    void setMasterSource(DataSource* source);

    // The table changes are written to: set explicitly, else the table the first
    // data column comes from.
    virtual QString updateTable() const;
    void setUpdateTable(const QString& table) { updateTable_ = table; }
    // A read-only dataset refuses edit, insert and delete.
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // Declares a persistent field (only while closed). With persistent fields a
    // dataset has exactly those; a persistent data field the result lacks makes
    // open fail with "Field 'X' not found". Without them, the fields are made
    // from the result's columns at open.
    Field& addField(const QString& name, db::FieldType type, int size = 0, FieldKind kind = FieldKind::Data);
    bool hasPersistentFields() const { return persistentFields_; }
    int fieldCount() const { return int(fields_.size()); }
    Field& field(int index) const { return *fields_[size_t(index)]; }
    // Names compare without regard to case; null when there is no such field.
    Field* findField(const QString& name) const;
    // Throws DataSetError "Field 'X' not found".
    Field& fieldByName(const QString& name) const;

    DataSetState state() const { return state_; }
    bool active() const { return state_ != DataSetState::Inactive; }
    void open();
    void close();
    void setActive(bool active) { active ? open() : close(); }

    bool isEmpty() const { return rows_.empty(); }
    int recordCount() const { return rows_.count(); }
    // 1-based; 0 when there is no current record or a new one is being inserted.
    int recNo() const;
    void setRecNo(int recNo);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    // Returns how many records were actually moved (negative backwards).
    int moveBy(int distance);
    // Makes the first row whose fields (names separated by ";") hold the values current.
    bool locate(const QString& fieldNames, const QVariantList& values, LocateOptions options = {});
    // The value of resultField on the first row whose keyField holds key, without moving.
    QVariant lookup(const QString& keyField, const QVariant& key, const QString& resultField) const;

    // Navigation and a new insert first post a modified record (cancel an
    // untouched one), as Delphi's CheckBrowseMode does.
    void edit();
    void insert();
    void append();
    // Writes the record; on failure the dataset stays in edit or insert state
    // with the values entered, and nothing is written.
    void post();
    void cancel();
    // Deletes the current record from the table and the dataset.
    void deleteRecord();
    bool modified() const { return modified_; }

    // The value of a field on any row (0-based) without moving, for grids; the
    // current row shows the values being edited.
    QVariant valueAt(int row, const Field& field) const;

    std::function<void(DataSet&)> beforeOpen;
    std::function<void(DataSet&)> afterOpen;
    std::function<void(DataSet&)> beforeClose;
    std::function<void(DataSet&)> afterClose;
    std::function<void(DataSet&)> beforeEdit;
    std::function<void(DataSet&)> beforeInsert;
    std::function<void(DataSet&)> onNewRecord;
    std::function<void(DataSet&)> beforePost;
    std::function<void(DataSet&)> afterPost;
    std::function<void(DataSet&)> beforeCancel;
    std::function<void(DataSet&)> afterCancel;
    std::function<void(DataSet&)> beforeDelete;
    std::function<void(DataSet&)> afterDelete;
    std::function<void(DataSet&)> afterScroll;
    // Fills calculated fields; runs for every row read and whenever a value of
    // the record being edited changes.
    std::function<void(DataSet&)> onCalcFields;

protected:
    // The dataset's operations call these at the moments of the events; each
    // runs its event. Descendants add behaviour and call the inherited one.
    virtual void doBeforeOpen();
    virtual void doAfterOpen();
    virtual void doBeforeClose();
    virtual void doAfterClose();
    virtual void doBeforeEdit();
    virtual void doBeforeInsert();
    virtual void doOnNewRecord();
    virtual void doBeforePost();
    virtual void doAfterPost();
    virtual void doBeforeCancel();
    virtual void doAfterCancel();
    virtual void doBeforeDelete();
    virtual void doAfterDelete();
    virtual void doAfterScroll();

    // The connection to use; throws DataSetError when there is none.
    Connection& requireConnection() const;
    // A value of the current row as last read or posted (what oldValue reports).
    QVariant storedValue(int index) const;

private:
    friend class Field;
    friend class DataSource;
    friend class MasterLink;

    QVariant currentValue(int index) const;
    // The stored row the fields read, or -1 while they read a buffer (an edit,
    // an insert, calculated fields) or no row.
    int browsedRow() const;
    void storeFieldValue(Field& field, const QVariant& value);

    void bindFields(const QList<db::ColumnInfo>& columns);
    void readRows(db::Cursor& cursor);
    void dropDynamicFields();
    void resetToInactive();
    QVariantList parameterValues(const QStringList& names) const;
    QVariantList masterValues() const;
    void followMaster();

    void checkActive() const;
    void checkWritable() const;
    void checkBrowseMode();
    void startInsert(bool atEnd);
    void checkRequiredFields() const;
    void moveTo(int index);

    bool hasComputedFields() const;
    void calculateFields(QVariant* row);
    void calculateAllRows();

    // Writing to the table.
    bool belongsToUpdateTable(const Field& field) const;
    QStringList primaryKeyColumns();
    void writeInsert();
    void writeUpdate();
    void writeDelete();
    struct Condition;
    Condition locateCondition();

    void attachSource(DataSource* source);
    void detachSource(DataSource* source);
    QList<DataSource*> attachedSources() const;
    void notifyStateChanged();
    void notifyDataSetChanged();
    void notifyRecordChanged(Field* field);
    void notifyUpdateRecord();

    QPointer<Connection> connection_;
    QString commandText_;
    int commandTimeout_ = 30;
    QHash<QString, QVariant> params_;          // keyed by upper-cased name
    QStringList openedParamNames_;
    QVariantList openedMasterValues_;
    std::unique_ptr<MasterLink> masterLink_;
    QString updateTable_;
    bool readOnly_ = false;

    std::vector<std::unique_ptr<Field>> fields_;
    bool persistentFields_ = false;
    bool originsKnown_ = false;
    std::vector<int> columnOfField_;           // result column per field, -1 for computed fields
    RowStore rows_;
    Row editBuffer_;
    QVariant* calcRow_ = nullptr;              // the row OnCalcFields fills
    int current_ = -1;
    int insertPosition_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    DataSetState state_ = DataSetState::Inactive;
    std::optional<QStringList> primaryKey_;
    QList<QPointer<DataSource>> sources_;
};

} // namespace kb::data

Q_DECLARE_OPERATORS_FOR_FLAGS(kb::data::LocateOptions)
