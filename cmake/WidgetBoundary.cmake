# The widget boundary: geometry, entities and document (with picture/ and exchange/) use
# Qt Core and Qt Gui only. A library below the view that links a widget library, directly
# or through the libraries it links, stops the configuration here. Their sources compile
# with a folder of stand-ins first on the include path: one for each header of our widget
# libraries, and one for the header that every Qt widget header includes (Qt's include
# folder holds the widget headers too, as <QtWidgets/QDialog>); each stand-in stops the
# compilation.

set(KESTROVA_WIDGET_LIBRARIES Qt6::Widgets kestrova_foundation_widgets kestrova_platform_widgets)

# Sets <out> to the way "a -> b -> ..." by which <target> reaches a widget library, or to
# the empty text when it reaches none. The link libraries of our own targets (kestrova_*)
# and of Qt's are followed; other libraries are not.
function(kestrova_widget_link_chain target out)
  set(pending "${target}") # each entry is a chain of targets joined by ">"
  set(seen "")
  while(pending)
    list(POP_FRONT pending chain)
    string(REPLACE ">" ";" links "${chain}")
    list(GET links -1 current)
    if(TARGET "${current}")
      get_target_property(aliased "${current}" ALIASED_TARGET)
      if(aliased)
        set(current "${aliased}")
      endif()
    endif()
    if(current IN_LIST KESTROVA_WIDGET_LIBRARIES)
      string(REPLACE ">" " -> " way "${chain}")
      set(${out} "${way}" PARENT_SCOPE)
      return()
    endif()
    if(current IN_LIST seen OR NOT TARGET "${current}" OR NOT current MATCHES "^(kestrova_|Qt6::)")
      continue()
    endif()
    list(APPEND seen "${current}")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libraries "${current}" ${property})
      if(NOT libraries)
        continue()
      endif()
      foreach(library IN LISTS libraries)
        # $<LINK_ONLY:x> links x; other generator expressions are not followed.
        if(library MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
          set(library "${CMAKE_MATCH_1}")
        endif()
        if(NOT library MATCHES "[$<>]")
          list(APPEND pending "${chain}>${library}")
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Writes the stand-ins of the widget headers under <folder>: the header that every Qt widget
# header includes, and every header of our widget libraries under its own name.
function(kestrova_write_widget_stand_ins folder)
  set(stand_in "#error \"geometry, entities and document use Qt Core and Qt Gui only: dialogs and widgets belong in view/ or app/\"\n")
  set(headers "QtWidgets/qtwidgetsglobal.h")
  foreach(library IN LISTS KESTROVA_WIDGET_LIBRARIES)
    if(NOT library MATCHES "^kestrova_" OR NOT TARGET "${library}")
      continue()
    endif()
    get_target_property(sources "${library}" SOURCES)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.h$")
        file(RELATIVE_PATH header "${PROJECT_SOURCE_DIR}" "${source}")
        list(APPEND headers "${header}")
      endif()
    endforeach()
  endforeach()
  foreach(header IN LISTS headers)
    file(CONFIGURE OUTPUT "${folder}/${header}" CONTENT "${stand_in}")
  endforeach()
endfunction()

# Stops the configuration when one of the targets reaches a widget library, and the
# compilation of their sources at a widget header.
function(kestrova_refuse_widgets)
  set(stand_ins "${CMAKE_BINARY_DIR}/nowidgets")
  kestrova_write_widget_stand_ins("${stand_ins}")
  foreach(target IN LISTS ARGN)
    if(NOT TARGET "${target}")
      continue()
    endif()
    kestrova_widget_link_chain("${target}" way)
    if(way)
      message(FATAL_ERROR
        "${target} links a widget library (${way}). geometry, entities and document use Qt Core "
        "and Qt Gui only: dialogs and widgets belong in view/ or app/, and the job reaches them "
        "through an interface that the view or the application implements (see document/filechooser.h).")
    endif()
    target_include_directories(${target} BEFORE PRIVATE "${stand_ins}")
  endforeach()
endfunction()
