#pragma once

namespace kb {

class TFSDM;

// The system data module's start-up: brings the framework into its working
// state before any form exists. Throws HaltRequested when no database can be
// chosen.
void DataModuleCreate(TFSDM& sdm);

} // namespace kb
