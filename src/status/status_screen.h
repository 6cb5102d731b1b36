#pragma once
// The heroine's status screen on the panel Status.

void Status_Open();
void Status_Close();
