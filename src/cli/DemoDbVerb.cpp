#include "cli/Verbs.h"

#include "cards/CardStationSchema.h"
#include "cards/LockNumbers.h"
#include "core/UserInterface.h"
#include "db/ConnectionString.h"
#include "db/EngineFactory.h"
#include "demo/DemoDataGenerator.h"
#include "session/TFSDM.h"

#include <QTextStream>

namespace kb::cli {
namespace {

// The generator writes the embedded engine's files; a hotel's server keeps its own data.
bool refuseUnlessEmbedded()
{
    if (db::ConnectionString::parse(FSDM->DB.connectionString()).isEmbedded())
        return true;
    ui().showError(QStringLiteral("The demo-db verb runs only on the embedded database."));
    return false;
}

} // namespace

int runDemoDbVerb(const QStringList& arguments)
{
    QStringList args = arguments;
    demo::DemoOptions options;
    options.rooms = intOption(args, QStringLiteral("--rooms")).value_or(options.rooms);
    options.reservations = intOption(args, QStringLiteral("--reservations")).value_or(options.reservations);
    options.seed = std::uint32_t(intOption(args, QStringLiteral("--seed")).value_or(int(options.seed)));
    if (!args.isEmpty())
        throw UsageError{QStringLiteral("demo-db: unknown argument ") + args.first()};
    if (!refuseUnlessEmbedded())
        return Failed;

    try {
        // A connection of its own, so that the whole hotel is one transaction.
        auto engine = db::createEngine(FSDM->DB.connectionString(), FSDM->DB.environment());
        engine->open();
        const demo::DemoCounts counts = demo::DemoDataGenerator(*engine).generate(options);
        // Every room of the demo hotel, suites included, gets cards at once.
        cards::EnsureCardStationSchema();
        cards::NumberDemoLocks();
        QTextStream out(stdout);
        out << FSDM->DB.defaultDatabaseName() << ": " << counts.rooms << " rooms, " << counts.agencies << " agencies, "
            << counts.reservations << " reservations, " << counts.guests << " guests, " << counts.folioLines
            << " folio lines\n";
        return Done;
    } catch (const demo::DemoDataError& e) {
        ui().showError(e.text());
    } catch (const db::SqlError& e) {
        ui().showError(e.text());
    }
    return Failed;
}

} // namespace kb::cli
