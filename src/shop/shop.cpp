// NOT BUILT YET: the shop lands with its own issue.
#include "shop/shop.h"

void Shop_Open() {}
void Shop_Key(int) {}
bool Shop_Waiting_For_Key() { return false; }
void Shop_Set_Answer(int) {}
