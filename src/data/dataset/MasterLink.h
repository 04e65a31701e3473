#pragma once

#include "data/dataset/DataLink.h"

namespace kb::data {

// Keeps a detail dataset on the rows of its master's current record.
class MasterLink final : public DataLink {
public:
    explicit MasterLink(DataSet& detail) : detail_(detail) {}

protected:
    void dataSetChanged() override { follow(); }
    void recordChanged(Field*) override { follow(); }
    void stateChanged() override { follow(); }

private:
    void follow();
    DataSet& detail_;
};

} // namespace kb::data
