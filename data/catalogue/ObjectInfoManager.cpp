#include "data/catalogue/ObjectInfoManager.h"

ObjectInfoManager& ObjectInfoManager::Instance() {
    // Made on the first request and never replaced for the rest of the run.
    static ObjectInfoManager instance;
    return instance;
}
