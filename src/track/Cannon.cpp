/*
 * Passes scene calls on to the animator, particles and camera, skipping whichever reference is
 * empty.
 */
#include "Cannon.h"
#include "platform/anim/Animator.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/GameObject.h"

void Cannon::Open() {
    if (myAnimator) myAnimator->SetBool(kIsOpen, true);
}

void Cannon::Close() {
    if (myAnimator) myAnimator->SetBool(kIsOpen, false);
}

void Cannon::Shoot() {
    if (GameObject* particles = shootParticles.get()) {
        // Activated before Play, since the particle object may still be hidden at the first shot.
        particles->SetActive(true);
        if (auto* emitter = particles->GetComponent<ParticleEmitter>()) emitter->Play();
    }
    if (myAnimator) myAnimator->SetTrigger(kShoot);
}

void Cannon::SetCamera(bool active) {
    if (cannonCamera) cannonCamera->SetActive(active);
}
