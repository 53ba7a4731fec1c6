/*
 * Draws the electrons one by one, each as the same display list moved and scaled into place.
 */
#include "DiscElectrons.h"

#include "Electron.h"
#include "UnitDisc.h"

void DiscElectrons::draw(const GasFrame &frame)
{
    for (const Electron &electron : frame.electrons)
        drawDisc(electron.x, electron.y, frame.electronRadius);
}

void DiscElectrons::drawDisc(double x, double y, double r)
{
    if (m_discList == 0)
        m_discList = UnitDisc::createList();
    glPushMatrix();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0.0f);
    // Reaches the vertices before the translation does, so the centre's position isn't scaled.
    glScalef(static_cast<float>(r), static_cast<float>(r), 1.0f);
    glCallList(m_discList);
    glPopMatrix();
}
