// Making every area the stand-in serves.

#include "testing/service/areas.h"

#include "testing/service/access_area.h"
#include "testing/service/account_area.h"
#include "testing/service/canvas_area.h"
#include "testing/service/chat_area.h"
#include "testing/service/collab_room.h"
#include "testing/service/companion_area.h"
#include "testing/service/document_transfers_area.h"
#include "testing/service/identity_area.h"
#include "testing/service/image_host_area.h"
#include "testing/service/memories_area.h"
#include "testing/service/model_catalog_area.h"
#include "testing/service/pages_area.h"
#include "testing/service/projects_area.h"
#include "testing/service/provenance_area.h"
#include "testing/service/realtime_area.h"
#include "testing/service/scenes_area.h"
#include "testing/service/search_area.h"
#include "testing/service/story_notes.h"

namespace standin {

// Builds the areas in two groups: the first nine take nothing and keep records of their own, the
// last nine are handed one shared library. The caller gets sole ownership of each area through the
// returned vector, in the order of the calls below. The options reach only the library's seeding.
std::vector<std::unique_ptr<Area>> make_areas(Service::Options const& options)
{
    std::vector<std::unique_ptr<Area>> areas;
    areas.push_back(std::make_unique<AccountArea>());
    areas.push_back(std::make_unique<RealtimeArea>());
    areas.push_back(std::make_unique<IdentityArea>());
    areas.push_back(std::make_unique<AccessArea>());
    areas.push_back(std::make_unique<CompanionArea>());
    areas.push_back(std::make_unique<ImageHostArea>());
    areas.push_back(std::make_unique<MemoriesArea>());
    areas.push_back(std::make_unique<StoryNotesArea>());
    areas.push_back(std::make_unique<ModelCatalogArea>());
    // The writer's material: one library shared by the areas that serve it.
    auto library = std::make_shared<Library>(seeded_library({.chats = options.seeded_chats}));
    // The pointer is passed on without std::move here and in the calls below, so each constructor
    // receives the same library. Moving it into one area would leave the next with a null pointer.
    // Separate libraries would also break the sharing: a page changed through one area would not
    // be seen by the others.
    areas.push_back(std::make_unique<CollabRoomArea>(library));
    areas.push_back(std::make_unique<ProjectsArea>(library));
    areas.push_back(std::make_unique<PagesArea>(library));
    areas.push_back(std::make_unique<ScenesArea>(library));
    areas.push_back(std::make_unique<CanvasArea>(library));
    areas.push_back(std::make_unique<ChatArea>(library));
    areas.push_back(std::make_unique<SearchArea>(library));
    areas.push_back(std::make_unique<DocumentTransfersArea>(library));
    areas.push_back(std::make_unique<ProvenanceArea>(library));
    return areas;
}

}  // namespace standin
