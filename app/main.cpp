#include "VXApplication.h"
#include "startup.h"

int main(int argc, char *argv[])
{
    // The embedded browser shares its rendering contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    VXApplication app(argc, argv);
    return Startup::run(app);
}
