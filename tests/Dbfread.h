#pragma once
// An independent reader of dBase tables for the tests: python3-dbfread
// through tests/platform/dbase/leer_dbf.py (its path comes from the build as
// MORBELAN_LECTOR_DBF). Debian's python3 is the one that has dbfread.

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace dbfread {

inline std::string Python() {
  std::error_code ec;
  return std::filesystem::exists("/usr/bin/python3", ec) ? "/usr/bin/python3" : "python3";
}

// The F lines (name|type|length|decimals) and R lines the reader prints;
// empty when it failed.
inline std::vector<std::string> LeerConDbfread(const std::filesystem::path& tabla) {
  const std::string orden = Python() + " " + MORBELAN_LECTOR_DBF + " '" + tabla.string() + "'";
  std::vector<std::string> lineas;
  FILE* p = ::popen(orden.c_str(), "r");
  if (!p) return lineas;
  std::string salida;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) salida.append(buf, n);
  if (::pclose(p) != 0) return {};
  std::istringstream in(salida);
  for (std::string l; std::getline(in, l);) lineas.push_back(l);
  return lineas;
}

}  // namespace dbfread
