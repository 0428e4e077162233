# BuildCommit.cmake: writes OUTPUT, the source of kestrel::BuildCommit(), the
# commit the sources in SOURCE_DIR are checked out at ("0123456789ab", with
# "-dirty" after it while tracked files differ from it). Sources that are no
# checkout of their own (a release tarball, also one unpacked inside some
# other repository) have none. The build runs this every time; OUTPUT
# changes only when the commit does, so only then is the program linked
# again.
#   cmake -DSOURCE_DIR=DIR -DOUTPUT=FILE -P BuildCommit.cmake
cmake_minimum_required(VERSION 3.25)

set(commit "")
find_program(GIT_PROGRAM git)
if(GIT_PROGRAM)
  execute_process(COMMAND "${GIT_PROGRAM}" -C "${SOURCE_DIR}" rev-parse --show-toplevel
                  OUTPUT_VARIABLE top RESULT_VARIABLE failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  file(REAL_PATH "${SOURCE_DIR}" source)
  if(NOT failed)
    file(REAL_PATH "${top}" top)
  endif()
  if(NOT failed AND top STREQUAL source)
    execute_process(COMMAND "${GIT_PROGRAM}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE commit RESULT_VARIABLE failed
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(failed)
      set(commit "")  # a repository without a commit yet
    else()
      # --no-optional-locks: a git command running beside the build keeps its index.
      execute_process(COMMAND "${GIT_PROGRAM}" --no-optional-locks -C "${SOURCE_DIR}"
                              status --porcelain --untracked-files=no
                      OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(NOT changes STREQUAL "")
        string(APPEND commit "-dirty")
      endif()
    endif()
  endif()
endif()

file(WRITE "${OUTPUT}.new"
     "// Written by cmake/BuildCommit.cmake at build time.\n"
     "#include \"app/Version.h\"\n\n"
     "std::string_view kestrel::BuildCommit() { return \"${commit}\"; }\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
