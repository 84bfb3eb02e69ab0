#include <cmath>

#include "app/CommandLine.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"

namespace app {

int Run(const Options& options) {
    if (!options.contentDir.empty()) engine::Files::SetContentPath(options.contentDir);
    if (!options.dataDir.empty()) engine::Files::SetPersistentDataPath(options.dataDir);

    auto& application = engine::Application::Get();
    long long frames = options.frames;
    if (frames == 0 && options.seconds > 0)
        frames = static_cast<long long>(std::ceil(options.seconds * 30.0));
    application.Run(frames);
    return 0;
}

}  // namespace app
