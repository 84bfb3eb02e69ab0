/*
 * Makes sure an id has an entry before its quantity is read or changed. Add and consume work out
 * the new total and hand it to SetCurrency, which stores it.
 */
#include "data/inventory/BaseInventory.h"

void BaseInventory::TouchCurrency(const std::string& currencyID) {
    // An existing quantity stays as it is; the at() calls after this need the entry.
    if (!contains(currencyID)) (*this)[currencyID] = 0;
}

std::int32_t BaseInventory::GetCurrency(const std::string& currencyID) {
    TouchCurrency(currencyID);
    return at(currencyID);
}

void BaseInventory::SetCurrency(const std::string& currencyID, std::int32_t newQuantity) {
    TouchCurrency(currencyID);
    (*this)[currencyID] = newQuantity;
}

void BaseInventory::AddCurrency(const std::string& currencyID, std::int32_t quantity) {
    TouchCurrency(currencyID);
    SetCurrency(currencyID, at(currencyID) + quantity);
}

void BaseInventory::ConsumeCurrency(const std::string& currencyID, std::int32_t quantity) {
    TouchCurrency(currencyID);
    SetCurrency(currencyID, at(currencyID) - quantity);
}
