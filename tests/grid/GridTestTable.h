#pragma once

#include "ServicesFixture.h"
#include "data/TDDSet.h"

#include <QList>
#include <memory>

namespace kb::test {

// A hotel database with a guest table of every column kind a grid filters on,
// and TDDSets over it: the list (with a lookup column of the agency name) and
// the agency table the lookup reads.
class GridTableTest : public ServicesTest {
protected:
    GridTableTest();

    // The guest IDs the condition selects, in ID order ("" selects all).
    QList<int> idsWhere(const QString& condition);
    // A list dataset like a form's, built from its properties.
    std::unique_ptr<data::TDDSet> listDataSet(const QString& top = QString());

    std::unique_ptr<data::TDDSet> agencies;
    std::unique_ptr<data::TDDSet> guests;
};

} // namespace kb::test
