// A copy of the whole simulation (every value of the state list, with the pool's bookkeeping), so
// that a tool can start a level once and return to that started level many times.
#pragma once

#include <memory>

struct SimSnapshotData;

class SimSnapshot {
 public:
  SimSnapshot();
  ~SimSnapshot();
  SimSnapshot(const SimSnapshot&) = delete;
  SimSnapshot& operator=(const SimSnapshot&) = delete;

  // Copies the current simulation into this snapshot.
  void Take();
  // Puts the simulation back as it was at Take.
  void Restore() const;

 private:
  std::unique_ptr<SimSnapshotData> data_;
};

// Puts every value of the state list back to the one the program started with.
void Sim_ResetState();
