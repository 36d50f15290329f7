// The solver's position corrections: how overlapping bodies part and how joints pull back.
#include <algorithm>

#include "platform/physics/backend/World.h"

void ConfigureSolver(btContactSolverInfo& info) {
    // Every penetration is undone by moving the bodies (split impulse), never by velocity:
    // Baumgarte correction turns an overlap into momentum, which is what throws bodies apart.
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = 0.0f;
    info.m_erp2 = 0.2f;
}

void DepenetrationCappedSolver::convertContacts(btPersistentManifold** manifolds, int count,
                                                const btContactSolverInfo& info) {
    btSequentialImpulseConstraintSolver::convertContacts(manifolds, count, info);
    // A contact row's split part asks for a separating speed of m_rhsPenetration / m_jacDiagABInv
    // (depth x erp2 / dt: 5 m/s for two coincident 0.25 m spheres); it is held to the cap.
    for (int i = 0; i < m_tmpSolverContactConstraintPool.size(); ++i) {
        btSolverConstraint& row = m_tmpSolverContactConstraintPool[i];
        row.m_rhsPenetration = std::min(row.m_rhsPenetration, kMaxDepenetrationSpeed * row.m_jacDiagABInv);
    }
}
