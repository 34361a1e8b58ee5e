// Must not compile in a layer below the windows.
#include <QtWidgets/QWidget>
