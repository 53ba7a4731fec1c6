#ifndef COLLISION_H
#define COLLISION_H

// The earliest event of one electron during one step.
struct Collision
{
    bool none = true;       // no event accepted yet
    double interval = 0.0;  // the step's interval dt
    double time = 0.0;      // time of the event from the start of the step
    double x = 0.0;         // where the electron is put at the event
    double y = 0.0;
    double nx = 0.0;        // unit normal of the surface struck, into the free space
    double ny = 0.0;
    double ux = 0.0;        // velocity of the surface, added to the electron's
    double uy = 0.0;
    bool atWall = false;    // a wall of the box, not a centre
    long ion = -1;          // index of the centre struck, -1 for a wall
    double radius = 0.0;    // the centre's radius at the event, without the contact margin
};

#endif // COLLISION_H
