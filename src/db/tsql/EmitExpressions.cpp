#include "db/tsql/Emitter.h"

#include "db/tsql/TranslationError.h"

#include <QDate>
#include <QRegularExpression>

namespace kb::db::tsql {
namespace {

bool isCatalogueName(const QString& lowerName)
{
    return lowerName == QLatin1String("sysobjects") || lowerName == QLatin1String("syscolumns")
           || lowerName == QLatin1String("sysdatabases");
}

bool isNumberLiteral(const Expr& e) { return e.kind == Expr::Kind::Number; }
bool isStringLiteral(const Expr& e) { return e.kind == Expr::Kind::String; }

} // namespace

QString isoFromUsDateLiteral(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?: (\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    const int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).toInt();
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return {};
    return QStringLiteral("%1 %2:%3:%4.000")
        .arg(date.toString(QStringLiteral("yyyy-MM-dd")))
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'));
}

QString Emitter::quote(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString Emitter::plainLiteral(const QString& value)
{
    QString text = value;
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

QString Emitter::stringLiteral(const QString& value)
{
    const QString iso = isoFromUsDateLiteral(value);
    return plainLiteral(iso.isEmpty() ? value : iso);
}

QString Emitter::tableName(const QStringList& parts)
{
    if (parts.size() > 4)
        throw TranslationError::unsupported(QStringLiteral("the name %1").arg(parts.join(u'.')));
    const QString& name = parts.last();
    const QString lower = name.toLower();
    if (name.startsWith(u'#'))
        throw TranslationError::unsupported(QStringLiteral("temporary tables (%1)").arg(name));
    if (parts.size() >= 2) {
        const QString& schema = parts.at(parts.size() - 2);
        if (!schema.isEmpty() && schema.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0)
            throw TranslationError::unsupported(QStringLiteral("the schema %1 (%2)").arg(schema, parts.join(u'.')));
    }
    if (parts.size() >= 3) {
        const QString& database = parts.at(parts.size() - 3);
        const bool own = database.compare(databaseName_, Qt::CaseInsensitive) == 0;
        const bool masterCatalogue = database.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0
                                     && lower == QLatin1String("sysdatabases");
        if (!own && !masterCatalogue)
            throw TranslationError::unsupported(QStringLiteral("names in another database (%1)").arg(parts.join(u'.')));
    }
    if (isCatalogueName(lower)) {
        if (lower == QLatin1String("sysdatabases"))
            readsDatabaseList_ = true;
        return lower;
    }
    return quote(name);
}

QString Emitter::column(const QStringList& parts)
{
    if (parts.size() == 1)
        return quote(parts.first());
    QStringList table = parts;
    const QString name = table.takeLast();
    return tableName(table) + u'.' + quote(name);
}

QString Emitter::expression(const Expr& e)
{
    switch (e.kind) {
    case Expr::Kind::Number:
        return e.text;
    case Expr::Kind::String:
        return stringLiteral(e.text);
    case Expr::Kind::Null:
        return QStringLiteral("NULL");
    case Expr::Kind::Parameter:
        return u'?' + QString::number(e.parameterIndex);
    case Expr::Kind::Variable:
        return e.text == QLatin1String("@@IDENTITY") ? QStringLiteral("tsql_identity()")
                                                      : QStringLiteral("tsql_rowcount()");
    case Expr::Kind::Column:
        return column(e.parts);
    case Expr::Kind::Star:
        return e.parts.isEmpty() ? QStringLiteral("*") : tableName(e.parts) + QStringLiteral(".*");
    case Expr::Kind::Function:
        return function(e);
    case Expr::Kind::Unary:
        if (e.text == QLatin1String("NOT"))
            return QStringLiteral("NOT ") + expression(*e.args[0]);
        return e.text + u'(' + expression(*e.args[0]) + u')';
    case Expr::Kind::Binary:
        return binary(e);
    case Expr::Kind::Between:
        return u'(' + expression(*e.args[0]) + (e.negated ? QStringLiteral(" NOT") : QString())
               + QStringLiteral(" BETWEEN ") + expression(*e.args[1]) + QStringLiteral(" AND ")
               + expression(*e.args[2]) + u')';
    case Expr::Kind::In: {
        QString text = u'(' + expression(*e.args[0]) + (e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN ("));
        if (e.subquery) {
            text += select(*e.subquery);
        } else {
            for (size_t i = 1; i < e.args.size(); ++i)
                text += (i > 1 ? QStringLiteral(", ") : QString()) + expression(*e.args[i]);
        }
        return text + QStringLiteral("))");
    }
    case Expr::Kind::Like: {
        QString text = u'(' + expression(*e.args[0]) + (e.negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE "))
                       + expression(*e.args[1]);
        if (e.args.size() > 2)
            text += QStringLiteral(" ESCAPE ") + expression(*e.args[2]);
        return text + u')';
    }
    case Expr::Kind::IsNull:
        return u'(' + expression(*e.args[0]) + (e.negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
    case Expr::Kind::Exists:
        return QStringLiteral("EXISTS (") + select(*e.subquery) + u')';
    case Expr::Kind::Subquery:
        return u'(' + select(*e.subquery) + u')';
    case Expr::Kind::Case: {
        QString text = QStringLiteral("CASE");
        size_t i = 0;
        if (e.hasCaseOperand)
            text += u' ' + expression(*e.args[i++]);
        const size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
        for (; i < whenEnd; i += 2)
            text += QStringLiteral(" WHEN ") + expression(*e.args[i]) + QStringLiteral(" THEN ") + expression(*e.args[i + 1]);
        if (e.hasElse)
            text += QStringLiteral(" ELSE ") + expression(*e.args.back());
        return text + QStringLiteral(" END");
    }
    case Expr::Kind::Cast:
    case Expr::Kind::Convert: {
        // A text converted explicitly is read by the conversion's own style.
        const Expr& value = *e.args[0];
        const QString operand = value.kind == Expr::Kind::String ? plainLiteral(value.text) : expression(value);
        const QString style = e.kind == Expr::Kind::Convert && e.args.size() > 1 ? expression(*e.args[1]) : QStringLiteral("0");
        return cast(e.type, operand, style);
    }
    }
    return {};
}

QString Emitter::binary(const Expr& e)
{
    const Expr& left = *e.args[0];
    const Expr& right = *e.args[1];
    const QString op = e.text;
    const QString l = expression(left);
    const QString r = expression(right);
    static const QHash<QString, QString> arithmetic = {
        {QStringLiteral("+"), QStringLiteral("tsql_add")},      {QStringLiteral("-"), QStringLiteral("tsql_subtract")},
        {QStringLiteral("*"), QStringLiteral("tsql_multiply")}, {QStringLiteral("/"), QStringLiteral("tsql_divide")},
        {QStringLiteral("%"), QStringLiteral("tsql_modulo")},
    };
    const auto fn = arithmetic.constFind(op);
    if (fn == arithmetic.constEnd())
        return u'(' + l + u' ' + op + u' ' + r + u')';
    // Literals decide at translation time; everything else by its values at run time.
    if (op == QLatin1String("+") && isStringLiteral(left) && isStringLiteral(right))
        return u'(' + l + QStringLiteral(" || ") + r + QStringLiteral(") COLLATE ") + kTextCollation;
    if (isNumberLiteral(left) && isNumberLiteral(right) && op != QLatin1String("/") && op != QLatin1String("%"))
        return u'(' + l + u' ' + op + u' ' + r + u')';
    QString call = *fn + u'(' + l + QStringLiteral(", ") + r + u')';
    if (op == QLatin1String("+"))
        call += QStringLiteral(" COLLATE ") + kTextCollation;
    return call;
}

QString Emitter::tableSource(const TableSource& t)
{
    switch (t.kind) {
    case TableSource::Kind::Table:
        return tableName(t.name) + (t.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + quote(t.alias));
    case TableSource::Kind::Subquery:
        return u'(' + select(*t.subquery) + QStringLiteral(") AS ") + quote(t.alias);
    case TableSource::Kind::Join: {
        QString text = tableSource(*t.left) + u' ' + t.joinType + QStringLiteral(" JOIN ") + tableSource(*t.right);
        if (t.on)
            text += QStringLiteral(" ON ") + expression(*t.on);
        return text;
    }
    }
    return {};
}

QString Emitter::fromClause(const std::vector<TableSourcePtr>& from)
{
    QStringList sources;
    for (const auto& source : from)
        sources << tableSource(*source);
    return sources.join(QStringLiteral(", "));
}

QString Emitter::core(const SelectCore& c, const std::vector<OrderItem>* orderBy, bool withTop, bool withoutInto)
{
    if (!c.into.isEmpty() && !withoutInto)
        throw TranslationError::unsupported(QStringLiteral("SELECT ... INTO inside another statement"));
    QString text = c.distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    for (size_t i = 0; i < c.items.size(); ++i) {
        if (i)
            text += QStringLiteral(", ");
        text += expression(*c.items[i].expr);
        if (!c.items[i].alias.isEmpty())
            text += QStringLiteral(" AS ") + quote(c.items[i].alias);
    }
    if (!c.from.empty())
        text += QStringLiteral(" FROM ") + fromClause(c.from);
    if (c.where)
        text += QStringLiteral(" WHERE ") + expression(*c.where);
    for (size_t i = 0; i < c.groupBy.size(); ++i)
        text += (i ? QStringLiteral(", ") : QStringLiteral(" GROUP BY ")) + expression(*c.groupBy[i]);
    if (c.having)
        text += QStringLiteral(" HAVING ") + expression(*c.having);
    if (orderBy) {
        for (size_t i = 0; i < orderBy->size(); ++i) {
            const OrderItem& item = (*orderBy)[i];
            text += (i ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ")) + expression(*item.expr)
                    + (item.descending ? QStringLiteral(" DESC") : QString());
        }
    }
    if (withTop && c.top)
        text += QStringLiteral(" LIMIT ") + expression(*c.top);
    return text;
}

QString Emitter::select(const Select& s, bool withoutInto)
{
    if (s.cores.size() == 1)
        return core(s.cores.front(), &s.orderBy, true, withoutInto);
    // TOP belongs to its own member of a UNION; SQLite allows LIMIT only at
    // the end, so such a member becomes a sub-query.
    QString text;
    for (size_t i = 0; i < s.cores.size(); ++i) {
        if (i)
            text += u' ' + s.setOperators.at(qsizetype(i - 1)) + u' ';
        const SelectCore& c = s.cores[i];
        if (c.top)
            text += QStringLiteral("SELECT * FROM (") + core(c, nullptr, true) + u')';
        else
            text += core(c, nullptr, false);
    }
    for (size_t i = 0; i < s.orderBy.size(); ++i) {
        const OrderItem& item = s.orderBy[i];
        text += (i ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ")) + expression(*item.expr)
                + (item.descending ? QStringLiteral(" DESC") : QString());
    }
    return text;
}

} // namespace kb::db::tsql
