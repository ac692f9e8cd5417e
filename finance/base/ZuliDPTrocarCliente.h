#pragma once
// Gives a finance person a new code; an office is first built under the new
// code (person, bank accounts, office row, cheques and the rows that depend on
// the office). The office-client transfer drives it without dialogs.
#include <platform/process.h>
#include <platform/renumeracao.h>

#include <memory>

class TZuliDPTrocarCliente : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPTrocarCliente();

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;

  // Ask "Confirma Troca de Código?" before the run; callers that asked already switch it off.
  bool FPerguntar = true;
  // Switch the (INSCFEDERAL, SEQUENCIA) index off around the run; a caller
  // inside its own transaction switches it itself.
  bool FAlternarIndice = true;

 private:
  // The parameter's code; 0 or a text that is no integer is refused.
  qint64 LerCodigo(const QString& alias);
  void TrocarEscritorio(qint64 antigo, qint64 novo);
  static void AlternarIndice(bool ativo);

  std::unique_ptr<platform::TnTrocarCodigoPessoaFinanceiro> FTrocar;
};
