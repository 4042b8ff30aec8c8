// SPDX-License-Identifier: MIT
// The page's heap: blocks of a power of two in size, each size with a list of the blocks
// given back, taken from the memory's end and never returned to it. The game asks for the
// same few sizes again and again (a card, a line of text, a frame of the screen), so the
// lists soon hold all it needs; this is a tenth of emscripten's smallest general allocator,
// and every byte of the module is a byte of the page.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Each block starts with its size class; what the caller gets begins past it, at the
// alignment malloc promises.
constexpr std::size_t kHeader = 16;
constexpr int kClasses = 32;

struct Free {
  Free* next;
};
Free* free_blocks[kClasses];

// The end of what the heap has taken, from the linker's start of the heap on. The memory
// grows here, by whole pages of 64 KiB; the page renews its views of it when it sees a new
// buffer.
extern "C" char __heap_base;
std::uintptr_t heap_end = 0;

void* more(std::size_t size) {
  if (!heap_end) heap_end = (reinterpret_cast<std::uintptr_t>(&__heap_base) + kHeader - 1) / kHeader * kHeader;
  const std::uintptr_t end = heap_end + size;
  if (end < heap_end) return nullptr;
  constexpr std::uintptr_t kPage = 65536;
  const std::uintptr_t have = __builtin_wasm_memory_size(0) * kPage;
  if (end > have && __builtin_wasm_memory_grow(0, (end - have + kPage - 1) / kPage) == SIZE_MAX) return nullptr;
  void* block = reinterpret_cast<void*>(heap_end);
  heap_end = end;
  return block;
}

int class_of(std::size_t size) {
  int c = 5;  // 32 bytes: the header and a little more
  while (c < kClasses - 1 && (std::size_t{1} << c) < size + kHeader) ++c;
  return c;
}

void* take(std::size_t size) {
  if (size > (std::size_t{1} << (kClasses - 2))) return nullptr;
  const int c = class_of(size);
  char* block;
  if (Free* f = free_blocks[c]) {
    free_blocks[c] = f->next;
    block = reinterpret_cast<char*>(f);
  } else {
    block = static_cast<char*>(more(std::size_t{1} << c));
    if (!block) return nullptr;
  }
  *reinterpret_cast<int*>(block) = c;
  return block + kHeader;
}

int class_at(void* p) { return *reinterpret_cast<int*>(static_cast<char*>(p) - kHeader); }

}  // namespace

extern "C" {

void* malloc(std::size_t size) { return take(size); }

void free(void* p) {
  if (!p) return;
  Free* f = reinterpret_cast<Free*>(static_cast<char*>(p) - kHeader);
  const int c = class_at(p);
  f->next = free_blocks[c];
  free_blocks[c] = f;
}

void* calloc(std::size_t n, std::size_t size) {
  if (size && n > SIZE_MAX / size) return nullptr;
  void* p = take(n * size);
  if (p) std::memset(p, 0, n * size);
  return p;
}

void* realloc(void* p, std::size_t size) {
  if (!p) return take(size);
  const std::size_t room = (std::size_t{1} << class_at(p)) - kHeader;
  if (size <= room) return p;
  void* q = take(size);
  if (q) {
    std::memcpy(q, p, room);
    free(p);
  }
  return q;
}

}  // extern "C"
