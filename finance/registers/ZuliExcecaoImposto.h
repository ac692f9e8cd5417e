#pragma once
// The ISS, IRRF and INSS exceptions are one family of registers built from
// the tax: the exception, its services with their base rule, the contract's
// tab that links a client to it, and a lookup over each. A tax's classes are
// subclasses of a few lines that pass their row.
#include <platform/lookup.h>
#include <platform/register.h>
#include <platform/registry.h>

namespace zuli {

struct ImpostoExcecao {
  const char* sigla;          // "ISS": names the tables, keys, columns and captions
  const char* grupo;          // the group its tax codes belong to: "3.01"
  const char* rotuloImposto;  // caption of the tax-code column
  int indiceCadastro;         // menu index of the exception and of its lookup
  int indiceServicos;         // of its service list
  int indiceContrato;         // of the contract's tab
  bool municipal;             // ISS: of a municipality, with the withheld minimum and the NFS-e codes
};

inline constexpr ImpostoExcecao ExcecaoISS{"ISS", "3.01", "Imposto", 15, 16, 32, true};
inline constexpr ImpostoExcecao ExcecaoIRRF{"IRRF", "1.02", "Imposto", 20, 21, 31, false};
inline constexpr ImpostoExcecao ExcecaoINSS{"INSS", "4.02", "Código Imposto", 22, 23, 33, false};

// The tables, built once per tax.
const platform::RegisterDef& TabelaExcecao(const ImpostoExcecao& imposto);
const platform::RegisterDef& TabelaServicosExcecao(const ImpostoExcecao& imposto);
const platform::RegisterDef& TabelaContratoExcecao(const ImpostoExcecao& imposto);

// The menu entries; "consulta": the lookup's, under the menu's lookups.
platform::MenuEntry MenuExcecao(const ImpostoExcecao& imposto, bool consulta);
platform::MenuEntry MenuServicosExcecao(const ImpostoExcecao& imposto, bool consulta);
platform::MenuEntry MenuContratoExcecao(const ImpostoExcecao& imposto, bool consulta);

}  // namespace zuli

// The services of an exception with their base rule: added to the tax's base,
// subtracted from it or left out.
class TZuliDMExcecaoServicos : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  TZuliDMExcecaoServicos(const zuli::ImpostoExcecao& imposto, QObject* parent)
      : TnDMClientDataSet(parent), FImposto(imposto) {}
  const platform::RegisterDef& Definicao() const override { return zuli::TabelaServicosExcecao(FImposto); }

 protected:
  void nClientDataSetNewRecord() override;

 private:
  const zuli::ImpostoExcecao& FImposto;
};

// The exceptions of a tax a client carries in an office; a tab of its contract.
class TZuliDMContratoExcecao : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  TZuliDMContratoExcecao(const zuli::ImpostoExcecao& imposto, QObject* parent)
      : TnDMClientDataSet(parent), FImposto(imposto) {}
  const platform::RegisterDef& Definicao() const override { return zuli::TabelaContratoExcecao(FImposto); }

 protected:
  void nClientDataSetNewRecord() override;

 private:
  const zuli::ImpostoExcecao& FImposto;
};

// A lookup over one of the family's registers, paired back to it.
class TZuliDCExcecaoFamilia : public platform::TnDMLookup {
  Q_OBJECT
 public:
  TZuliDCExcecaoFamilia(const platform::RegisterDef& cadastro, const QString& classeCadastro, QObject* parent);
  const platform::RegisterDef& Definicao() const override { return FDef; }

 private:
  platform::RegisterDef FDef;
};
