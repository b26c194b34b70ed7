# Writes OUTPUT, a header that holds the bytes of each file of FILES (a list
# of `name=path` pairs) as `inline constexpr std::string_view name`, in
# namespace NAMESPACE. The build runs it whenever one of the files changes,
# so that a program carries the files it serves and reads none at run time.
set(body "")
foreach(entry IN LISTS FILES)
  string(FIND "${entry}" "=" cut)
  string(SUBSTRING "${entry}" 0 ${cut} name)
  math(EXPR rest "${cut} + 1")
  string(SUBSTRING "${entry}" ${rest} -1 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # Sixteen bytes a line.
  set(lines "")
  set(at 0)
  while(at LESS digits)
    string(SUBSTRING "${hex}" ${at} 32 chunk)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1', " chunk "${chunk}")
    string(STRIP "${chunk}" chunk)
    string(APPEND lines "    ${chunk}\n")
    math(EXPR at "${at} + 32")
  endwhile()
  get_filename_component(file_name "${path}" NAME)
  string(APPEND body "// ${file_name}\n"
                     "inline constexpr char ${name}_bytes[${size} + 1] = {\n${lines}    '\\0'};\n"
                     "inline constexpr std::string_view ${name}(${name}_bytes, ${size});\n\n")
endforeach()
file(WRITE "${OUTPUT}.new"
     "#pragma once\n// Made by cmake/embed_files.cmake from the files named below; edit those.\n\n"
     "#include <string_view>\n\nnamespace ${NAMESPACE} {\n\n${body}}  // namespace ${NAMESPACE}\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
