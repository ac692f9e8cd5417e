/*
 * Holds a batch of cheques in memory and writes their status changes to the database together.
 * Cheques are added, looked up or dropped by hash, and Salvar then updates those whose wanted
 * status differs from the stored one, adding a history row for each. The batch is one object
 * shared by the whole process, so Clear must run before unrelated work starts.
 */
#include <platform/clock.h>
#include <platform/error.h>
#include <platform/finance/cheques.h>
#include <platform/finance/keys.h>
#include <platform/finance/texts.h>

namespace kux {

using namespace platform;

TCompensacaoCheque& TCompensacaoCheque::GetInstance() {
  static TCompensacaoCheque batch;
  return batch;
}

void TCompensacaoCheque::Clear() {
  FCheques.clear();
  FMensagens.clear();
  FSalvos = 0;
  ChequeAtual = nullptr;
  DataDetalhe = {};
}

void TCompensacaoCheque::AddCheque(std::unique_ptr<TnCheque> cheque) { FCheques.push_back(std::move(cheque)); }

// The batch keeps ownership: the pointer is good only until DelCheque or Clear removes that
// cheque.
TnCheque* TCompensacaoCheque::GetCheque(int hash) const {
  for (const auto& c : FCheques)
    if (c->HashCode == hash) return c.get();
  return nullptr;
}

void TCompensacaoCheque::DelCheque(int hash) {
  // Must come before the erase, which destroys the cheque ChequeAtual points to.
  if (ChequeAtual && ChequeAtual->HashCode == hash) ChequeAtual = nullptr;
  std::erase_if(FCheques, [hash](const auto& c) { return c->HashCode == hash; });
}

bool TCompensacaoCheque::Salvar(TnDMConexao& conexao) {
  FMensagens.clear();
  FSalvos = 0;
  const QDate data = DataDetalhe.isValid() ? DataDetalhe : Nutil::Date();
  KeyDrawer chaves(conexao);
  int salvos = 0;
  try {
    RetryPolicy politica(conexao);
    politica.Executar(
        [&] {
          // The block may run again from the start, so the count restarts with it.
          salvos = 0;
          for (const auto& ch : FCheques) {
            if (ch->StatusCheque == ch->StatusAtual) continue;
            // The old status in the condition detects a change by someone else: zero rows updated
            // raises an error, which ends the whole save.
            if (conexao.ExecuteDirect(QStringLiteral("update KUXCHEQUE set STATUSCHEQUE = ? where CODIGOESCRIT = ? and"
                                                     " CODIGOCHEQUE = ? and STATUSCHEQUE = ?"),
                                      {ch->StatusCheque, ch->CodigoEscrit, ch->CodigoCheque, ch->StatusAtual}) == 0)
              throw Error(TKuxMensagens::ChequeAlteradoOutroUsuario(ch->NumeroCheque));
            // The person of a cheque is that of its first history row.
            const qint64 seq = chaves.Proximo(QStringLiteral("CHEQUEDETALHE"), QStringLiteral("SEQCHEQUEDET"),
                                              QStringLiteral("CODIGOESCRIT = ? and CODIGOCHEQUE = ?"),
                                              {ch->CodigoEscrit, ch->CodigoCheque});
            QSqlQuery pessoa = conexao.ExecuteQuery(
                QStringLiteral("select first 1 CODIGOPESSOAFIN from CHEQUEDETALHE where CODIGOESCRIT = ? and"
                               " CODIGOCHEQUE = ? order by SEQCHEQUEDET"),
                {ch->CodigoEscrit, ch->CodigoCheque});
            QVariant codigoPessoa = pessoa.next() ? pessoa.value(0) : QVariant();
            // A person given in the cheque's own detail wins over the one from the history.
            if (ch->Detalhado && ch->CodigoPessoaFin > 0) codigoPessoa = ch->CodigoPessoaFin;
            conexao.ExecuteDirect(
                QStringLiteral("insert into CHEQUEDETALHE (CODIGOESCRIT, CODIGOCHEQUE, SEQCHEQUEDET, CODIGOPESSOAFIN,"
                               " DATADETALHE, STATUSCHEQUE, HISTORICODETALHE) values (?, ?, ?, ?, ?, ?, ?)"),
                {ch->CodigoEscrit, ch->CodigoCheque, seq, codigoPessoa,
                 ch->Detalhado && ch->DataDetalhe.isValid() ? ch->DataDetalhe : data, ch->StatusCheque,
                 ch->Historico.isEmpty() ? QVariant() : QVariant(ch->Historico.left(100))});
            ++salvos;
          }
        },
        [&] { chaves.Esquecer(); });
  } catch (const std::exception& e) {
    const auto* p = dynamic_cast<const Error*>(&e);
    FMensagens.push_back({p ? p->mensagem() : QString::fromUtf8(e.what()), TnTipoMensagem::ntMsgErro});
    return false;
  }
  FSalvos = salvos;
  // Done only after success: following a failure StatusAtual still holds the stored status, so
  // Salvar can be called again with the same changes pending.
  for (const auto& ch : FCheques) ch->StatusAtual = ch->StatusCheque;
  FMensagens.push_back({QStringLiteral("%1 cheque(s) atualizado(s).").arg(salvos), TnTipoMensagem::ntMsgConfirmacao});
  return true;
}

}  // namespace kux
