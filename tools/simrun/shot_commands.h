// simrun's shot commands: one shot followed tick by tick, and the weapon calibration.
#pragma once

namespace simrun {

// simrun shot <data folder> <chapter> <level> <player> <weapon kind> <cell x> <cell z> <power>
//             <heading|auto> <elevation> [--target P X Z] [--ticks N]
int ShotCommand(int argc, char** argv);
// simrun calibrate <data folder> <chapter> <level>
int CalibrateCommand(int argc, char** argv);

}  // namespace simrun
