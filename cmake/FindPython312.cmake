# Finds the interpreter that the modules are built for, as users expect:
# -DPython_EXECUTABLE=... when given, else python3.12 on PATH, else the
# newest 3.12 that pyenv has installed. A candidate counts only if it runs
# (a pyenv shim for a version that is not selected does not).
function(_morandel_interpreter_runs candidate result)
  execute_process(COMMAND "${candidate}" -c "import sys; assert sys.version_info[:2] == (3, 12)"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(status EQUAL 0)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

if(NOT Python_EXECUTABLE)
  find_program(_morandel_path_python NAMES python3.12 NO_CACHE)
  if(_morandel_path_python)
    _morandel_interpreter_runs("${_morandel_path_python}" _runs)
    if(_runs)
      set(Python_EXECUTABLE "${_morandel_path_python}" CACHE FILEPATH "Python 3.12 interpreter")
    endif()
  endif()
endif()

if(NOT Python_EXECUTABLE)
  find_program(_morandel_pyenv NAMES pyenv NO_CACHE)
  if(_morandel_pyenv)
    execute_process(COMMAND "${_morandel_pyenv}" versions --bare
                    OUTPUT_VARIABLE _versions OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE "\n" ";" _versions "${_versions}")
    list(FILTER _versions INCLUDE REGEX "^3\\.12\\.[0-9]+$")
    list(SORT _versions COMPARE NATURAL ORDER DESCENDING)
    foreach(_version IN LISTS _versions)
      execute_process(COMMAND "${_morandel_pyenv}" prefix "${_version}"
                      OUTPUT_VARIABLE _prefix OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(EXISTS "${_prefix}/bin/python3.12")
        set(Python_EXECUTABLE "${_prefix}/bin/python3.12" CACHE FILEPATH "Python 3.12 interpreter")
        break()
      endif()
    endforeach()
  endif()
endif()

find_package(Python 3.12 EXACT REQUIRED COMPONENTS Interpreter Development.Module)

# One binary for 3.12 and later: the stable ABI's suffix where the
# interpreter knows one (.abi3.so), else its plain extension suffix (.pyd).
execute_process(
  COMMAND "${Python_EXECUTABLE}" -c
          "import importlib.machinery as m; s = m.EXTENSION_SUFFIXES; print(next((x for x in s if '.abi3' in x), s[-1]))"
  OUTPUT_VARIABLE MORANDEL_MODULE_SUFFIX OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
