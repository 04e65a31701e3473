#pragma once

#include "reportdesign/SqlBuilderQuery.h"

#include <QListWidget>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kb::data {
class Connection;
}

namespace kb::reports {

// The column list of a table placed in the builder: ticking a column chooses
// it; dragging a column onto a column of another table joins them.
class BuilderColumnList : public QListWidget {
    Q_OBJECT
public:
    BuilderColumnList(const QString& table, const QStringList& columns, QWidget* parent = nullptr);
    const QString& table() const { return table_; }

    // The mime type of a dragged column ("table\ncolumn").
    static const QString MimeType;

signals:
    void joinDropped(const kb::reports::BuilderColumn& from, const kb::reports::BuilderColumn& onto);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString table_;
};

// The wizard page's visual SQL builder: the tables of the connection (system
// tables hidden), the table area with their columns, joins by dragging,
// chosen columns, conditions and order, and the SQL text with "Sql Hazırla"
// and "Tasarıma Gönder".
class SqlBuilderView : public QWidget {
    Q_OBJECT
public:
    explicit SqlBuilderView(data::Connection& connection, QWidget* parent = nullptr);

    // Reads the table list of the connection again.
    void refreshTables();
    // Places a table in the area; false when it is there or has no columns.
    bool placeTable(const QString& table);
    BuilderColumnList* columnList(const QString& table) const;
    const SqlBuilderQuery& query() const { return query_; }

    QListWidget* tableList;
    QWidget* tableArea;
    QListWidget* joinList;
    QComboBox* cbColumn;
    QComboBox* cbOperator;
    QLineEdit* eValue;
    QPushButton* btnAddCondition;
    QCheckBox* cbDescending;
    QPushButton* btnAddOrder;
    QPushButton* btnClearCriteria;
    QListWidget* criteriaList;
    QPlainTextEdit* mmSql;
    QPushButton* btnSqlHazirla;
    QPushButton* btnTasarimaGonder;

signals:
    // "Tasarıma Gönder": the wizard text on one line.
    void sendToDesign(const QString& sql);

private:
    QStringList tableColumns(const QString& table) const;
    void removeTable(const QString& table);
    void join(const BuilderColumn& from, const BuilderColumn& onto);
    void columnTicked(QListWidgetItem* item);
    void addCondition();
    void addOrder();
    void refreshLists();
    BuilderColumn chosenColumn() const;

    data::Connection& connection_;
    SqlBuilderQuery query_;
    QHBoxLayout* areaLayout_;
};

} // namespace kb::reports
