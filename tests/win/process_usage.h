// What the test process holds: its handles and its committed private memory, read the same
// way on Windows and under Wine (where GetProcessHandleCount answers 0 and the private-usage
// counter stays empty).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace talvo::testing {

// The handles of a process (this one by default), from the system's handle table.
inline unsigned long ProcessHandles(DWORD pid = GetCurrentProcessId()) {
  DWORD counted = 0;
  if (pid == GetCurrentProcessId() && GetProcessHandleCount(GetCurrentProcess(), &counted) &&
      counted > 0)
    return counted;
  struct Entry {
    ULONG process;
    BYTE type, flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
  };
  struct Table {
    ULONG count;
    Entry entries[1];
  };
  using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return 0;
  constexpr ULONG kSystemHandleInformation = 16;
  constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
  std::vector<char> buffer(1 << 20);
  for (;;) {
    ULONG needed = 0;
    const LONG status =
        query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status == kInfoLengthMismatch && buffer.size() < (64u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (status != 0) return 0;
    break;
  }
  const auto* table = reinterpret_cast<const Table*>(buffer.data());
  unsigned long held = 0;
  for (ULONG i = 0; i < table->count; ++i)
    if (table->entries[i].process == pid) ++held;
  return held;
}

// Committed private memory: the heaps, thread stacks and whatever components allocate.
inline std::size_t PrivateBytes() {
  std::size_t total = 0;
  MEMORY_BASIC_INFORMATION region;
  const char* at = nullptr;
  while (VirtualQuery(at, &region, sizeof region) == sizeof region) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
    const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    if (reinterpret_cast<std::uintptr_t>(next) <= reinterpret_cast<std::uintptr_t>(at)) break;
    at = next;
  }
  return total;
}

}  // namespace talvo::testing
