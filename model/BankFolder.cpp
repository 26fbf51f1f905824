/*
 * Defaulted constructor and destructor of an empty holder component.
 */
#include "model/BankFolder.h"

BankFolder::BankFolder() = default;

BankFolder::~BankFolder() = default;
