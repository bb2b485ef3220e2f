// While one of these lives, new widgets join no group, so a window made then is a top-level
// window of its own whatever group its caller had open; the caller's group is open again after.
#pragma once

#include <FL/Fl_Group.H>

class OutsideAnyGroup {
  public:
    OutsideAnyGroup() : open(Fl_Group::current()) { Fl_Group::current(nullptr); }
    ~OutsideAnyGroup() { Fl_Group::current(open); }
    OutsideAnyGroup(const OutsideAnyGroup&) = delete;
    OutsideAnyGroup& operator=(const OutsideAnyGroup&) = delete;

  private:
    Fl_Group* open;
};
