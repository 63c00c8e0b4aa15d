/*
 * Builds the sine list and stores it in the sample set's archive.
 */
#include "tools/datakit/sine_list.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

void AddCoreTables(SampleSet& set) { set.archive["Data/sinelist.dat"] = datakit::MakeSineList(); }

}  // namespace sampledata
