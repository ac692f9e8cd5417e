#pragma once
// A batch of cheque status changes (compensation, return, re-presentation)
// written as one database transaction, each with a history row of its own.
#include <platform/db.h>
#include <platform/finance/lines.h>
#include <platform/finance/types.h>

#include <QDate>
#include <memory>
#include <vector>

namespace kux {

class TCompensacaoCheque {
 public:
  static TCompensacaoCheque& GetInstance();

  void Clear();
  // Takes the cheque: StatusAtual as the list showed it, StatusCheque the new one.
  void AddCheque(std::unique_ptr<TnCheque> cheque);
  TnCheque* GetCheque(int hash) const;
  void DelCheque(int hash);
  TnCheque* ChequeAtual = nullptr;
  QDate DataDetalhe;  // date of the history rows; today when empty

  // All or nothing: a cheque moved by someone else since the list was read
  // stops the batch with a message naming it. Answers whether it committed.
  bool Salvar(platform::TnDMConexao& conexao = platform::nDMConexao());
  const TListaMensagens& Mensagens() const { return FMensagens; }
  int QtdDetalhesSalvos() const { return FSalvos; }

 private:
  std::vector<std::unique_ptr<TnCheque>> FCheques;
  TListaMensagens FMensagens;
  int FSalvos = 0;
};

}  // namespace kux
