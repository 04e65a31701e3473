/*
 * Prints the station's guest list as tab-separated rows with card numbers masked. The verb's two
 * flags pick the statuses, and ApplyGuestListQuery builds the query on a TDDSet. That SELECT is
 * run directly on the session's connection, and the cursor is wrapped in MaskedCardNumbers before
 * printRows reads it.
 */
#include "cli/RowPrinter.h"
#include "cli/Verbs.h"

#include "cards/CardStationSchema.h"
#include "cards/GuestList.h"
#include "core/UserInterface.h"
#include "data/TDDSet.h"
#include "session/TFSDM.h"

#include <QTextStream>

namespace kb::cli {

namespace {

// The station's list shows card numbers masked.
class MaskedCardNumbers final : public db::Cursor {
public:
    // Finds the MKARTNO column in any letter case; if there is none, cardColumn_ stays -1 and no
    // value is masked. The wrapped cursor is held by reference and must outlive this one.
    explicit MaskedCardNumbers(db::Cursor& rows) : rows_(rows)
    {
        for (int at = 0; at < rows.columns().size(); ++at)
            if (rows.columns().at(at).name.compare(QLatin1String("MKARTNO"), Qt::CaseInsensitive) == 0)
                cardColumn_ = at;
    }

    const QList<db::ColumnInfo>& columns() const override { return rows_.columns(); }
    bool next() override { return rows_.next(); }
    QVariant value(int column) const override
    {
        const QVariant value = rows_.value(column);
        if (column != cardColumn_ || value.isNull())
            return value;
        // Keeps the length and hides the characters, so "12345" prints as "*****". A null stays
        // null, so printRows prints it empty.
        return QString(value.toString().size(), QLatin1Char('*'));
    }

private:
    db::Cursor& rows_;
    int cardColumn_ = -1;
};

} // namespace

int runGuestsVerb(const QStringList& args)
{
    QStringList options = args;
    // removeAll counts repeats, so a flag given twice is still accepted.
    const bool reservations = options.removeAll(QStringLiteral("--reservations")) > 0;
    const bool inHouse = options.removeAll(QStringLiteral("--in-house")) > 0;
    if (!options.isEmpty())
        throw UsageError{QStringLiteral("guests takes only --reservations and --in-house")};

    cards::EnsureCardStationSchema();
    data::TDDSet list;
    // Without an option the list starts as the station's does: reservations.
    cards::ApplyGuestListQuery(list, reservations || inHouse ? cards::GuestStatuses {reservations, inHouse}
                                                             : cards::GuestStatuses {});
    try {
        db::ExecResult result = FSDM->DB.execute(list.buildSelect());
        QTextStream out(stdout);
        MaskedCardNumbers rows(*result.cursor);
        printRows(rows, out);
        return Done;
    } catch (const db::SqlError& e) {
        ui().showError(e.text());
        return Failed;
    }
}

} // namespace kb::cli
