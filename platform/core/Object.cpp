// Life blocks shared by objects and their references.
#include "platform/core/Object.h"

#include <memory>
#include <vector>

namespace lh {

namespace {

// Under AddressSanitizer each block is an allocation of its own, so that a use after free is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBlocksOnTheHeap = true;
#else
constexpr bool kBlocksOnTheHeap = false;
#endif

class BlockSlabs {
  public:
    LifeBlock* Take() {
        if (!_free.empty()) {
            LifeBlock* block = _free.back();
            _free.pop_back();
            return block;
        }
        if (_used == kSlabBlocks) {
            _slabs.push_back(std::make_unique<LifeBlock[]>(kSlabBlocks));
            _used = 0;
            // Room for every block to come back, taken now: letting go never allocates.
            _free.reserve(_slabs.size() * kSlabBlocks);
        }
        return &_slabs.back()[_used++];
    }
    void Give(LifeBlock* block) { _free.push_back(block); }

  private:
    static constexpr std::size_t kSlabBlocks = 1024;
    std::vector<std::unique_ptr<LifeBlock[]>> _slabs;
    std::size_t _used = kSlabBlocks;  // blocks handed out of the newest slab
    std::vector<LifeBlock*> _free;    // given back, taken again first
};

BlockSlabs& Slabs() {
    // Never destroyed: a reference held by something static may be let go after static destructors ran.
    static auto* slabs = new BlockSlabs;
    return *slabs;
}

}  // namespace

LifeBlock* LifeBlock::Make(Object* target) {
    LifeBlock* block = kBlocksOnTheHeap ? new LifeBlock : Slabs().Take();
    block->target = target;
    block->refs = 1;
    return block;
}

void LifeBlock::Free(LifeBlock* block) {
    if (kBlocksOnTheHeap) {
        delete block;
        return;
    }
    Slabs().Give(block);
}

Object::Object() : _life(LifeBlock::Make(this)) {}

Object::~Object() {
    _life->target = nullptr;
    if (--_life->refs == 0) LifeBlock::Free(_life);
}

}  // namespace lh
