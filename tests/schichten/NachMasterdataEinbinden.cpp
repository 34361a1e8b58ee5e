// Must not compile in the shared dialog parts: the master-data dialogs lie above them.
#include "frmTaube.h"
