#pragma once

// Makes the slot component ("ResourcePosition") nameable in scene files.
void RegisterSlotComponents();
