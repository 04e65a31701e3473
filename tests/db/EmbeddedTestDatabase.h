#pragma once

#include "db/embedded/EmbeddedEngine.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

namespace kb::db::testing {

// A data folder with one fresh embedded database in it.
class EmbeddedTestDatabase {
    QTemporaryDir dir_;  // outlives the engine

public:
    explicit EmbeddedTestDatabase(const QString& name = QStringLiteral("OTEL"))
    {
        EmbeddedEngine master(folder(), QStringLiteral("master"));
        master.open();
        master.execute(QStringLiteral("CREATE DATABASE [%1]").arg(name));
        engine = std::make_unique<EmbeddedEngine>(folder(), name);
        engine->open();
    }

    QString folder() const { return dir_.path(); }

    // The rows of a statement as "a|b;c|d"; NULL reads NULL.
    QString rows(const QString& sql, const QVariantList& params = {})
    {
        ExecResult r = engine->execute(sql, params);
        if (!r.cursor)
            return QStringLiteral("<no rows: %1>").arg(r.rowsAffected);
        QStringList lines;
        while (r.cursor->next()) {
            QStringList values;
            for (int i = 0; i < r.cursor->columns().size(); ++i)
                values << text(r.cursor->value(i), r.cursor->columns().at(i));
            lines << values.join(u'|');
        }
        return lines.join(u';');
    }

    // As SQL Server's tools show values: money and decimals with their scale.
    static QString text(const QVariant& v, const ColumnInfo& column = {})
    {
        if (!v.isValid() || v.isNull())
            return QStringLiteral("NULL");
        if (column.type == FieldType::Currency || column.type == FieldType::BCD)
            return QString::number(v.toDouble(), 'f', column.scale);
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return v.toString();
    }

    std::unique_ptr<EmbeddedEngine> engine;
};

} // namespace kb::db::testing
