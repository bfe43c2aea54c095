#include "testing/service/areas.h"

#include "testing/service/access_area.h"
#include "testing/service/account_area.h"
#include "testing/service/collab_room.h"
#include "testing/service/identity_area.h"
#include "testing/service/realtime_area.h"

namespace standin {

std::vector<std::unique_ptr<Area>> make_areas()
{
    std::vector<std::unique_ptr<Area>> areas;
    areas.push_back(std::make_unique<AccountArea>());
    areas.push_back(std::make_unique<CollabRoomArea>());
    areas.push_back(std::make_unique<RealtimeArea>());
    areas.push_back(std::make_unique<IdentityArea>());
    areas.push_back(std::make_unique<AccessArea>());
    return areas;
}

}  // namespace standin
