/*
 * Sets the walls and the row in place once, then loops a coroutine that shoots the row left and
 * right. Shoot chains a move, a hold and a turn, while the coroutine's own waits time the next
 * shot.
 */
#include "NeedlesHandler.h"
#include "HazardTweens.h"

void NeedlesHandler::Start() {
    PlaceWalls();
    StartCoroutine(ShootingCycle());
}

void NeedlesHandler::PlaceWalls() {
    if (!leftWall || !rightWall || !needlesParent) return;
    // Both walls share the left wall's own y and z.
    const Vector3 left = leftWall->transform().localPosition();
    leftWall->transform().SetLocalPosition(Vector3(-distance * 0.5f, left.y, left.z));
    rightWall->transform().SetLocalPosition(Vector3(distance * 0.5f, left.y, left.z));
    // The row starts at the right wall because the first shot goes left.
    needlesParent->transform().SetLocalPosition(rightWall->transform().localPosition());
}

Routine NeedlesHandler::ShootingCycle() {
    for (;;) {
        const float t = totalTime;
        const float p = extraPauseTime;
        // With totalTime 4 and extraPauseTime 1 the row arrives at 1.6 s and turns 1.4 s later, at
        // 3 s, just as the wait below ends.
        Shoot(-distance * 0.5f, 0.4f * t, 0.1f * t + p, -180.0f);
        co_await WaitForSeconds(p + 0.5f * t);
        Shoot(distance * 0.5f, 0.4f * t, 0.1f * t, 0.0f);
        co_await WaitForSeconds(0.5f * t + p);
    }
}

void NeedlesHandler::Shoot(float x, float duration, float hold, float yaw) {
    if (!needlesParent) return;
    Transform* row = &needlesParent->transform();
    const ObjectHandle link = needlesParent->handle();
    HazardTweens::LocalMoveX(*row, x, duration).OnComplete([row, link, hold, yaw] {
        HazardTweens::DelayedCall(hold, [row, yaw] { row->SetLocalRotation(Quaternion::Euler(0.0f, yaw, 0.0f)); }, link);
    });
}
