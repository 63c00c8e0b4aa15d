// Handlers of the construction, research, heading and gold actions; the dispatcher calls them
// with the action's index.
#pragma once

void Build_Start(int action);
void Build_Update(int action);
void Build_Finish(int action);
void Produce_Start(int action);
void Produce_Update(int action);
void Produce_Finish(int action);
void Upgrade_Start(int action);
void Repair_Start(int action);
void Repair_Update(int action);
void Repair_Finish(int action);
void Demolish_Start(int action);

void Research_Start(int action);
void Research_Update(int action);
void Research_Finish(int action);
void CancelResearch_Start(int action);
void SendGold_Start(int action);
void SetHeading_Start(int action);
