/*
 * Runs the host's page preparation through a sink that collects each finished page and asks the
 * progress callback whether to go on. When the callback answers false, the sink throws the private
 * Stopped exception, which unwinds out of prepare() and is caught in PreparePages. Stopping
 * therefore needs no support from the preparer, and the pages made so far are kept.
 */
#include "bandedui/PreparedPages.h"

#include "banded/TFFastReport3.h"

namespace kb::banded {
namespace {

struct Stopped {};

class ProgressSink : public PageSink {
public:
    explicit ProgressSink(const PreparationProgress& progress) : progress_(progress) {}
    void addPage(const Page& page) override
    {
        pages.append(page);
        if (progress_ && !progress_(int(pages.size())))
            throw Stopped();
    }
    // A page count reported during preparation goes to the same callback, and false stops there
    // too.
    void pageCounted(int pages) override
    {
        if (progress_ && !progress_(pages))
            throw Stopped();
    }
    QList<Page> pages;

private:
    // Held by reference; the sink lives only inside PreparePages, while the callback it refers to
    // outlives it.
    const PreparationProgress& progress_;
};

} // namespace

QList<Page> PreparePages(TFFastReport3& host, const PreparationProgress& progress, bool& cancelled)
{
    ProgressSink sink(progress);
    cancelled = false;
    try {
        host.prepare(sink);
    } catch (const Stopped&) {
        cancelled = true;
    }
    // The collected pages are returned whether or not preparation was stopped.
    return sink.pages;
}

} // namespace kb::banded
