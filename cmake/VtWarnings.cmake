# Strict warnings for the project's own targets (never for generated code).
function(vt_set_warnings target)
    target_compile_options(${target} PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wshadow -Wold-style-cast -Wno-unknown-pragmas>
        $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra -Wshadow>)
    if(VT_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(VT_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
    if(VT_TSAN)
        target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=thread)
    endif()
endfunction()
